#include "fuzz/movie_checks.h"

#include <cstring>
#include <string>

#include "fuzz/fuzz_check.h"
#include "sill/fourcc.h"

namespace {

struct KeySpec {
  const char* name;
  zType type;
  bool always;  // written by every build
};

constexpr const char* kPacketizer4cc = "qt_packetizer_4cc";
constexpr const char* kMaxPacketSize = "qt_max_packet_size";

const KeySpec kVideoKeys[] = {
    {"type", zType::kInt32, true},
    {"mena", zType::kBool, true},
    {"mwid", zType::kInt32, false},
    {"mhei", zType::kInt32, false},
    {"mcon", zType::kString, false},
    {"qt_quality", zType::kInt32, false},
    {"qt_kfe_enabled", zType::kBool, false},
    {"qt_kfe", zType::kInt32, false},
    {"qt_ldr_enabled", zType::kBool, false},
    {"qt_limitdr", zType::kInt32, false},
    {"qt_hard_limit", zType::kBool, false},
    {"qt_lock_ar", zType::kBool, false},
    {"mfps", zType::kFloat, true},
    {"tmsc", zType::kInt32, true},
    {"mcol", zType::kInt32, true},
    {"mpro", zType::kInt32, true},
    {"momp", zType::kBool, true},
    {kPacketizer4cc, zType::kInt32, false},
    {kMaxPacketSize, zType::kInt32, false},
};

const KeySpec kAudioKeys[] = {
    {"type", zType::kInt32, true},          {"mena", zType::kBool, true},
    {"mcon", zType::kString, false},        {"mbps", zType::kInt32, false},
    {"mcha", zType::kInt32, true},          {"msmr", zType::kInt32, true},
    {"tmsc", zType::kInt32, true},          {"mtbr", zType::kInt32, true},
    {"momp", zType::kBool, true},           {kPacketizer4cc, zType::kInt32, false},
    {kMaxPacketSize, zType::kInt32, false},
};

template <size_t N>
const KeySpec* FindSpec(const KeySpec (&specs)[N], const char* name) {
  for (const KeySpec& spec : specs) {
    if (std::strcmp(spec.name, name) == 0) return &spec;
  }
  return nullptr;
}

// Every variable is one of the type's keys with its type, and every key that is always
// written is there.
template <size_t N>
void CheckKeys(const zRecord& track, const KeySpec (&specs)[N]) {
  for (size_t i = 0; i < track.VariableCount(); ++i) {
    const KeySpec* spec = FindSpec(specs, track.VariableName(i));
    if (spec == nullptr) {
      std::fprintf(stderr, "unexpected key %s\n", track.VariableName(i));
      FuzzCheck(false, "a built track holds only the keys of its type");
    }
    FuzzCheck(track.VariableType(i) == spec->type, "a built key has its type");
  }
  for (const KeySpec& spec : specs) {
    FuzzCheck(!spec.always || track.ExistsName(spec.name), "a built track holds every key");
  }
}

void CheckTrackFrame(const zRecord& track, uint32_t type) {
  FuzzCheck(std::strcmp(track.Tag(), "track") == 0, "a built track is tagged track");
  FuzzCheck(track.ChildCount() == 0, "a built track has no children");
  FuzzCheck(track.AsUInt32(FourCC("type"), 0) == type, "the built tracks are video, audio");
  const char* compressor = track.AsCString(FourCC("mcon"), "cake", nullptr);
  const bool none = std::strcmp(compressor, "None") == 0;
  FuzzCheck(track.AsBool(FourCC("momp"), !none) == !none, "'momp' is false exactly for None");
}

void CheckVideoTrack(const zRecord& track) {
  CheckTrackFrame(track, FourCC("vido"));
  CheckKeys(track, kVideoKeys);
  FuzzCheck(track.AsUInt32(FourCC("mcol"), 0) == FourCC("rgb "), "'mcol' is 'rgb '");
  const uint32_t profile = track.AsUInt32(FourCC("mpro"), 0);
  FuzzCheck(profile == FourCC("base") || profile == FourCC("main") || profile == FourCC("high"),
            "'mpro' is base, main or high");
}

void CheckAudioTrack(const zRecord& track) {
  CheckTrackFrame(track, FourCC("audo"));
  CheckKeys(track, kAudioKeys);
  const int32_t channels = track.AsInt32(FourCC("mcha"), 0);
  FuzzCheck(channels == 1 || channels == 2, "'mcha' is 1 or 2");
  const int32_t bits = track.AsInt32(FourCC("mbps"), 16);
  FuzzCheck(bits == 8 || bits == 16, "'mbps' is 8 or 16");
  FuzzCheck(track.AsInt32(FourCC("tmsc"), -1) == track.AsInt32(FourCC("msmr"), -2),
            "the audio 'tmsc' is the sample rate");
}

// The last direct child of `record` whose 'type' is `type`, or null.
const zRecord* StoredTrack(const zRecord& record, uint32_t type) {
  const zRecord* found = nullptr;
  for (const zRecord* child = record.FirstChild(); child != nullptr; child = child->NextSibling()) {
    if (child->AsInt32(FourCC("type"), 0) == int32_t(type)) found = child;
  }
  return found;
}

void CheckCarriedKey(const zRecord* stored, const zRecord& built, const char* key) {
  const bool held = stored != nullptr && stored->ExistsName(key);
  FuzzCheck(built.ExistsName(key) == held, "a packetizer key comes only from the stored track");
  if (held) {
    FuzzCheck(built.AsInt32(key, 1) == stored->AsInt32(key, 0) &&
                  built.AsInt32(key, 0) == stored->AsInt32(key, 0),
              "a packetizer key keeps the stored value");
  }
}

}  // namespace

void CheckBuiltMovie(const zRecord& movie, size_t childrenBefore) {
  FuzzCheck(std::strcmp(movie.Tag(), "movie") == 0, "the built record is tagged movie");
  FuzzCheck(std::strcmp(movie.AsCString("format", "", nullptr), "QuickTime") == 0,
            "the built record's format is QuickTime");
  FuzzCheck(movie.ChildCount() == childrenBefore + 2, "two tracks are appended");
  CheckVideoTrack(*movie.LastChild()->PreviousSibling());
  CheckAudioTrack(*movie.LastChild());
}

void CheckPacketizerKeys(const zRecord& stored, const zRecord& movie) {
  const zRecord& video = *movie.LastChild()->PreviousSibling();
  const zRecord& audio = *movie.LastChild();
  for (const char* key : {kPacketizer4cc, kMaxPacketSize}) {
    CheckCarriedKey(StoredTrack(stored, FourCC("vido")), video, key);
    CheckCarriedKey(StoredTrack(stored, FourCC("audo")), audio, key);
  }
}
