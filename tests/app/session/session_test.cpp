// The host's side of a session with the real plug-in, loaded from the build's plug-in
// folder: start and stop, the panel, the packetizer dialog, closing, re-creating, and the
// failures of loading and of CreateGUI.
#include "session/session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "loader/platform/dynamic_library.h"
#include "loader/plugin_library.h"
#include "sill/fourcc.h"
#include "sill/plugin_info.h"
#include "sill/zxml.h"

namespace ferrule_host {
namespace {

namespace fs = std::filesystem;

const std::string kPluginDir = FERRULE_PLUGIN_DIR;

zRecord Movie(const char* xml) {
  zRecord movie;
  EXPECT_EQ(zXML::ParseText(xml, std::char_traits<char>::length(xml), movie), zXML::kOk);
  return movie;
}

const char* const kTracks = R"(<movie>
  <track type="'vido'" mwid="640" mhei="480" mena="true"/>
  <track type="'audo'" mena="true"/>
</movie>)";

// The variable `key` of the track of `type` in `movie`, in its text form ("" when missing).
std::string TrackValue(const zRecord& movie, uint32_t type, const char* key) {
  const zRecord* found = nullptr;
  for (const zRecord* track = movie.FirstChild(); track != nullptr; track = track->NextSibling()) {
    if (uint32_t(track->AsInt32(FourCC("type"), 0)) == type) found = track;
  }
  zString text;
  return found != nullptr ? found->AsCString(key, "", &text) : "";
}

// A temporary folder, removed with everything in it.
class TempFolder {
 public:
  explicit TempFolder(const std::string& name)
      : path_(fs::temp_directory_path() /
              (name + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)))) {
    fs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }
  std::string String() const { return path_.u8string(); }

 private:
  fs::path path_;
};

std::unique_ptr<Session> OpenSession(const std::string& folder = kPluginDir) {
  std::string error;
  std::unique_ptr<Session> session = Session::Open(folder, &error);
  EXPECT_NE(session, nullptr) << error;
  return session;
}

TEST(SessionTest, APanelWithItsViewsAndHandlers) {
  std::unique_ptr<Session> session = OpenSession();
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->ActiveGlass(), nullptr);
  zRecord settings;
  EXPECT_EQ(session->GetSettings(settings), kExportNoPanel);

  ASSERT_EQ(session->CreatePanel(0), kExportOk);
  ASSERT_NE(session->Panel(), nullptr);
  EXPECT_EQ(session->ActiveGlass(), session->Panel());
  EXPECT_EQ(session->Panel()->HandlerCount(), 4u);
  EXPECT_NE(session->Panel()->ViewFindByName("video_width"), nullptr);

  ASSERT_EQ(session->GetSettings(settings), kExportOk);
  EXPECT_STREQ(settings.Tag(), "movie");
  EXPECT_EQ(settings.ChildCount(), 2u);
}

TEST(SessionTest, EditsRunThePanelsHandlersAndCommands) {
  std::unique_ptr<Session> session = OpenSession();
  ASSERT_EQ(session->CreatePanel(0), kExportOk);
  EXPECT_TRUE(session->Click("lock_aspect").ok());
  EXPECT_TRUE(session->Type("video_height", "480").ok());
  EXPECT_TRUE(session->Click("video_enabled").ok());  // sends cmd_qt_video_enabled

  zRecord settings;
  ASSERT_EQ(session->GetSettings(settings), kExportOk);
  EXPECT_EQ(TrackValue(settings, FourCC("vido"), "mwid"), "640");
  EXPECT_EQ(TrackValue(settings, FourCC("vido"), "mena"), "false");
  EXPECT_TRUE(session->Panel()->ViewFindByName("video_ghost_group")->IsGhosted());

  EXPECT_FALSE(session->SendCommand("cmd_qt_width"));
  EXPECT_TRUE(session->SendCommand("cmd_qt_kf_every"));
}

TEST(SessionTest, TheDialogIsTheActiveGlassUntilItCloses) {
  std::unique_ptr<Session> session = OpenSession();
  session->SetHostSettings(Movie(kTracks));
  ASSERT_EQ(session->CreatePanel(kExportFlagPacketizerMode2), kExportOk);
  EXPECT_TRUE(session->Click("video_packetizer_button").ok());
  ASSERT_EQ(session->OpenDialogCount(), 1u);
  EXPECT_NE(session->ActiveGlass(), session->Panel());
  EXPECT_FALSE(session->Type("video_width", "1").ok());  // the panel's view is not the dialog's

  EXPECT_TRUE(session->Type("qt_packet_size", "1500").ok());
  EXPECT_TRUE(session->Click("okay_button").ok());
  EXPECT_EQ(session->OpenDialogCount(), 0u);
  EXPECT_EQ(session->ActiveGlass(), session->Panel());

  zRecord settings;
  ASSERT_EQ(session->GetSettings(settings), kExportOk);
  EXPECT_EQ(TrackValue(settings, FourCC("vido"), "qt_max_packet_size"), "1500");
  EXPECT_EQ(TrackValue(settings, FourCC("audo"), "qt_max_packet_size"), "");
}

TEST(SessionTest, ACancelledDialogChangesNothing) {
  std::unique_ptr<Session> session = OpenSession();
  session->SetHostSettings(Movie(kTracks));
  ASSERT_EQ(session->CreatePanel(kExportFlagPacketizerMode2), kExportOk);
  EXPECT_TRUE(session->SendCommand("cmd_audio_packetizer"));
  ASSERT_EQ(session->OpenDialogCount(), 1u);
  EXPECT_TRUE(session->Type("qt_packet_size", "900").ok());
  EXPECT_TRUE(session->SendCommand("cmd_cancel"));
  EXPECT_EQ(session->OpenDialogCount(), 0u);
  ASSERT_NE(session->Panel(), nullptr);  // the dialog's cancel closes the dialog only

  zRecord settings;
  ASSERT_EQ(session->GetSettings(settings), kExportOk);
  EXPECT_EQ(TrackValue(settings, FourCC("audo"), "qt_max_packet_size"), "");
}

// The video track's width in what the panel's GetSettings gives; "" when it fails.
std::string PanelVideoWidth(Session& session) {
  zRecord settings;
  if (session.GetSettings(settings) != kExportOk) return "";
  return TrackValue(settings, FourCC("vido"), "mwid");
}

// The session keeps the very record it adopts, so that a host reading a large settings file
// holds one copy of it; the panel is made from it. Null keeps the record held before.
TEST(SessionTest, AnAdoptedSettingsRecordIsKeptItselfAndNullKeepsTheEarlierOne) {
  std::unique_ptr<Session> session = OpenSession();
  ASSERT_NE(session, nullptr);
  auto adopted = std::make_unique<zRecord>(Movie(kTracks));
  const zRecord* const held = adopted.get();
  session->AdoptHostSettings(std::move(adopted));
  EXPECT_EQ(&session->HostSettings(), held);

  session->AdoptHostSettings(nullptr);
  EXPECT_EQ(&session->HostSettings(), held);
  EXPECT_EQ(session->HostSettings().ChildCount(), 2u);
  ASSERT_EQ(session->CreatePanel(0), kExportOk);
  EXPECT_EQ(PanelVideoWidth(*session), "640");
}

// An applied record is kept itself and reaches the panel; null applies the record held
// again, over the panel's edits.
TEST(SessionTest, AnAppliedRecordIsKeptItselfAndNullAppliesItAgain) {
  std::unique_ptr<Session> session = OpenSession();
  ASSERT_NE(session, nullptr);
  ASSERT_EQ(session->CreatePanel(0), kExportOk);
  auto applied = std::make_unique<zRecord>(Movie(kTracks));
  const zRecord* const held = applied.get();
  ASSERT_EQ(session->ApplySettings(std::move(applied)), kExportOk);
  EXPECT_EQ(&session->HostSettings(), held);
  EXPECT_EQ(PanelVideoWidth(*session), "640");

  EXPECT_TRUE(session->Type("video_width", "800").ok());
  EXPECT_EQ(PanelVideoWidth(*session), "800");
  ASSERT_EQ(session->ApplySettings(nullptr), kExportOk);
  EXPECT_EQ(&session->HostSettings(), held);
  EXPECT_EQ(PanelVideoWidth(*session), "640");
}

TEST(SessionTest, APanelThatClosesIsTornDownAndForgotten) {
  std::unique_ptr<Session> session = OpenSession();
  ASSERT_EQ(session->CreatePanel(0), kExportOk);
  EXPECT_TRUE(session->Click("cancel_button").ok());
  EXPECT_EQ(session->Panel(), nullptr);
  EXPECT_EQ(session->ActiveGlass(), nullptr);
  zRecord settings;
  EXPECT_EQ(session->GetSettings(settings), kExportNoPanel);
  EXPECT_EQ(session->ApplySettings(Movie(kTracks)), kExportNoPanel);
  EXPECT_FALSE(session->SendCommand("cmd_qt_kf_every"));
  EXPECT_EQ(session->Click("video_enabled").error, "no view \"video_enabled\"");

  // The record that apply left is the host's: a new panel shows it.
  ASSERT_EQ(session->CreatePanel(0), kExportOk);
  ASSERT_EQ(session->GetSettings(settings), kExportOk);
  EXPECT_EQ(TrackValue(settings, FourCC("vido"), "mwid"), "640");
}

TEST(SessionTest, ClosingThePanelDismissesItsDialog) {
  std::unique_ptr<Session> session = OpenSession();
  session->SetHostSettings(Movie(kTracks));
  ASSERT_EQ(session->CreatePanel(0), kExportOk);
  EXPECT_TRUE(session->SendCommand("cmd_video_packetizer"));
  ASSERT_EQ(session->OpenDialogCount(), 1u);
  session->ClosePanel();
  EXPECT_EQ(session->OpenDialogCount(), 0u);
  EXPECT_EQ(session->ActiveGlass(), nullptr);
  // Ending a session with a dialog open tears both down.
  ASSERT_EQ(session->CreatePanel(0), kExportOk);
  EXPECT_TRUE(session->SendCommand("cmd_video_packetizer"));
  EXPECT_EQ(session->OpenDialogCount(), 1u);
}

TEST(SessionTest, ASecondPanelReplacesTheFirst) {
  std::unique_ptr<Session> session = OpenSession();
  ASSERT_EQ(session->CreatePanel(0), kExportOk);
  EXPECT_TRUE(session->Type("video_width", "400").ok());
  ASSERT_EQ(session->CreatePanel(kExportFlagAspectMode2), kExportOk);
  zRecord settings;
  ASSERT_EQ(session->GetSettings(settings), kExportOk);
  EXPECT_EQ(TrackValue(settings, FourCC("vido"), "mwid"), "320");  // the new panel's
  // Aspect mode 2: 16:9.
  EXPECT_TRUE(session->Click("lock_aspect").ok());
  EXPECT_TRUE(session->Type("video_width", "1920").ok());
  settings.MakeEmpty();
  ASSERT_EQ(session->GetSettings(settings), kExportOk);
  EXPECT_EQ(TrackValue(settings, FourCC("vido"), "mhei"), "1080");
}

TEST(SessionTest, CreateFailsWithoutTheGuiDescriptionAndKeepsTheEarlierPanel) {
  TempFolder folder("ferrule-no-gui");
  const std::string module = ModuleFileName(PluginLibrary::kModuleName);
  fs::copy_file(fs::u8path(kPluginDir) / module, folder.Path() / module);
  std::unique_ptr<Session> session = OpenSession(folder.String());
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->CreatePanel(0), kExportNoGUI);
  EXPECT_EQ(session->Panel(), nullptr);

  fs::copy_file(fs::u8path(kPluginDir) / "ferrule.xml", folder.Path() / "ferrule.xml");
  ASSERT_EQ(session->CreatePanel(0), kExportOk);
  eGlass* panel = session->Panel();
  fs::remove(folder.Path() / "ferrule.xml");
  EXPECT_EQ(session->CreatePanel(0), kExportNoGUI);
  EXPECT_EQ(session->Panel(), panel);
  zRecord settings;
  EXPECT_EQ(session->GetSettings(settings), kExportOk);
  // No packetizer description: the dialog does not open, and nothing breaks.
  EXPECT_TRUE(session->SendCommand("cmd_video_packetizer"));
  EXPECT_EQ(session->OpenDialogCount(), 0u);
}

TEST(SessionTest, APluginThatCannotBeLoadedIsReported) {
  std::string error;
  EXPECT_EQ(Session::Open("no-such-folder", &error), nullptr);
  EXPECT_EQ(error, "the folder does not exist");

  // A library that is not a plug-in: the host's own sill, under the plug-in's name.
  TempFolder folder("ferrule-not-a-plugin");
  fs::copy_file(fs::u8path(FERRULE_SILL_LIBRARY),
                folder.Path() / ModuleFileName(PluginLibrary::kModuleName));
  EXPECT_EQ(Session::Open(folder.String(), &error), nullptr);
  EXPECT_EQ(error, "the plug-in library does not export sparPlugin_Startup");
}

TEST(PluginLibraryTest, EveryLookupIsBalancedByItsRelease) {
  std::string error;
  std::unique_ptr<PluginLibrary> library = PluginLibrary::Load(kPluginDir, &error);
  ASSERT_NE(library, nullptr) << error;
  std::unique_ptr<PluginObject> plugin = PluginObject::Start(library->Entry(), &error);
  ASSERT_NE(plugin, nullptr) << error;

  long status = 1;
  InterfaceRef<xIUnknown> gui = plugin->Query<xIUnknown>(kExportGUIInterfaceName, &status);
  EXPECT_EQ(status, 0);
  ASSERT_TRUE(gui);
  InterfaceRef<sparXIPluginInfo> info =
      plugin->Query<sparXIPluginInfo>(sparXIPluginInfo::XID(), &status);
  ASSERT_TRUE(info);
  EXPECT_EQ(info.get(), plugin->Info());
  // One count for the object: Startup's reference and the two lookups.
  EXPECT_EQ(gui.Reset(), 2);
  EXPECT_EQ(info.Reset(), 1);
  EXPECT_EQ(info.Reset(), 0);  // nothing held any more

  InterfaceRef<xIUnknown> none = plugin->Query<xIUnknown>("noSuchInterface", &status);
  EXPECT_FALSE(none);
  EXPECT_EQ(status, kXNoInterface);
}

}  // namespace
}  // namespace ferrule_host
