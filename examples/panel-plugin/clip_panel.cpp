/*
 * Moves one ClipSettings between host records and the panel's controls. The constructor and Apply
 * fill settings_ from a record, ShowSettings writes it out silently, and Read merges what the
 * controls hold into a copy, leaving settings_ as it was. Edits to the title, format and fade thus
 * live in the controls until Read, while the comment lives in settings_ and is replaced by Apply
 * or the dialog's answer. ShowSettings takes no lock itself, so its callers lock first.
 */
#include "clip_panel.h"

#include <memory>
#include <string>

#include "clip_description.h"
#include "clip_dialog.h"
#include "loom/glass_locks.h"
#include "sill/change_mode.h"
#include "sill/fourcc.h"
#include "sill/observer_router_functor.h"
#include "sill/zstring.h"

namespace {

constexpr int32_t kCommentRequest = 0x636F6D6D;  // 'comm'
constexpr const char* kDialogDescription = "clip_dialog.xml";
// Runs parallel to kClipFormats: index 1 is "flac" there and ".flac" here, so a new format needs
// the same position in both and in the popup.
constexpr const char* kExtensions[] = {".wav", ".flac", ".mp3"};

// The property `key` of the view `name` as text; "" when the view is missing.
std::string TextOf(const eGlass& glass, const char* name, const char* key) {
  const eView* view = glass.ViewFindByName(name);
  zString text;
  return view != nullptr ? view->AsCString(key, "", &text) : "";
}

}  // namespace

ClipPanel::ClipPanel(ePurse& purse, const zRecord& settings)
    : eGlass(purse), settings_(ClipSettings::FromRecord(settings)) {}

void ClipPanel::AddHandlers() {
  AddViewHandler(new zObserverRouterFunctor<ClipPanel>(this, &ClipPanel::FormatChosen),
                 "format_popup", FourCC("sele"));
  ScopedWriteLock lock(*this);
  ShowSettings();
}

bool ClipPanel::HandleCommand(const char* command) {
  const std::string name = command != nullptr ? command : "";
  if (name == "cmd_fade_enabled") {
    ScopedWriteLock lock(*this);
    GhostFadeGroup();
    return true;
  }
  if (name == "cmd_comment") {
    RequestComment();
    return true;
  }
  return false;
}

void ClipPanel::WindowModalCustom_Response(int32_t requestId, const zRecord& result) {
  // A cancelled dialog sends no "comment" and changes nothing; an okayed empty one sends "" and
  // clears the stored comment.
  if (requestId != kCommentRequest || !result.ExistsName("comment")) return;
  ScopedWriteLock lock(*this);
  zString text;
  settings_.comment = result.AsCString("comment", "", &text);
}

void ClipPanel::Apply(const zRecord& settings) {
  ScopedWriteLock lock(*this);
  settings_ = ClipSettings::FromRecord(settings);
  ShowSettings();
}

void ClipPanel::Read(zRecord& out) {
  ScopedReadLock lock(*this);
  // Starting from the copy keeps the comment, which no control here holds, and the stored format
  // or fade values when their views are missing.
  ClipSettings read = settings_;
  read.title = TextOf(*this, "title_field", "text");
  if (const eView* popup = ViewFindByName("format_popup")) {
    read.format = kClipFormats[KnownFormatIndex(popup->AsInt32(FourCC("sele"), 0))];
  }
  if (const eView* fade = ViewFindByName("fade_enabled")) {
    read.fade = fade->AsInt32(FourCC("valu"), 0) == 1;
  }
  if (const eView* length = ViewFindByName("fade_ms")) {
    read.fade_ms = length->AsInt32(FourCC("text"), settings_.fade_ms);
  }
  read.ToRecord(out);
}

bool ClipPanel::FormatChosen(zRecord* view, uint32_t, const zRecord*) {
  ShowExtension(KnownFormatIndex(view->AsInt32(FourCC("sele"), 0)));
  return true;
}

void ClipPanel::ShowSettings() {
  if (eView* title = ViewFindByName("title_field")) {
    title->SetCString(FourCC("text"), settings_.title.c_str(), kChangeSilent);
  }
  const int32_t format = FormatIndex(settings_.format);
  if (eView* popup = ViewFindByName("format_popup")) {
    popup->SetInt32(FourCC("sele"), format, kChangeSilent);
  }
  // The silent change above does not run FormatChosen, so the label is updated directly.
  ShowExtension(format);
  if (eView* fade = ViewFindByName("fade_enabled")) {
    fade->SetInt32(FourCC("valu"), settings_.fade ? 1 : 0, kChangeSilent);
  }
  if (eView* length = ViewFindByName("fade_ms")) {
    length->SetInt32(FourCC("text"), settings_.fade_ms, kChangeSilent);
  }
  // Comes after the check box is written, because the ghosting is worked out from the box's value
  // and not from settings_.
  GhostFadeGroup();
}

void ClipPanel::GhostFadeGroup() {
  const eView* fade = ViewFindByName("fade_enabled");
  eView* group = ViewFindByName("fade_group");
  if (fade != nullptr && group != nullptr) group->SetGhosted(fade->AsInt32(FourCC("valu"), 0) != 1);
}

void ClipPanel::ShowExtension(int32_t formatIndex) {
  if (eView* label = ViewFindByName("extension_label")) {
    // The index is not checked here: callers pass it through FormatIndex or KnownFormatIndex
    // first, which keeps it within 0 to 2.
    label->SetCString(FourCC("titl"), kExtensions[formatIndex], kChangeSilent);
  }
}

// The dialog over clip_dialog.xml for the current comment; nothing opens when the description
// cannot be read. The host owns the dialog from the request on.
void ClipPanel::RequestComment() {
  const std::unique_ptr<zRecord> gui = LoadDescription(Purse(), kDialogDescription);
  if (gui == nullptr) return;
  std::string comment;
  {
    // The inner scope releases the lock before the request below; the dialog works on this copy.
    ScopedReadLock lock(*this);
    comment = settings_.comment;
  }
  WindowModalCustom_Request(kCommentRequest, "dialog_alert", "clip_comment",
                            new ClipDialog(Purse(), SashObserverID(), comment), gui.get());
}
