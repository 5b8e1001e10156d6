/*
 * Checks a finished settings record against fixed rules and returns the first breach as text.
 * BuiltRecordProblem looks at the movie record itself, then runs TrackProblem on its last two
 * children, with a key table and a value check for the track type. PacketizerKeysProblem compares
 * two keys of those tracks with the stored record's. It relies on the two tracks being there, so
 * it must come after BuiltRecordProblem has accepted the movie.
 */
#include "validate/built_record_check.h"

#include <cstdint>
#include <cstring>

#include "sill/fourcc.h"

namespace {

// A key that a track may hold and the type it must have; `always` also makes its absence a
// problem.
struct KeyRule {
  const char* name;
  zType type;
  bool always;  // written by every build
};

constexpr const char* kPacketizer4cc = "qt_packetizer_4cc";
constexpr const char* kMaxPacketSize = "qt_max_packet_size";

// The keys allowed on a video track. A key that a panel starts to write needs a row here, or
// KeysProblem reports it as foreign.
const KeyRule kVideoKeys[] = {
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

const KeyRule kAudioKeys[] = {
    {"type", zType::kInt32, true},          {"mena", zType::kBool, true},
    {"mcon", zType::kString, false},        {"mbps", zType::kInt32, false},
    {"mcha", zType::kInt32, true},          {"msmr", zType::kInt32, true},
    {"tmsc", zType::kInt32, true},          {"mtbr", zType::kInt32, true},
    {"momp", zType::kBool, true},           {kPacketizer4cc, zType::kInt32, false},
    {kMaxPacketSize, zType::kInt32, false},
};

// Taking the table by reference lets the compiler deduce N, so the tables need no count and no end
// marker.
template <size_t N>
const KeyRule* FindRule(const KeyRule (&rules)[N], const char* name) {
  for (const KeyRule& rule : rules) {
    if (std::strcmp(rule.name, name) == 0) return &rule;
  }
  return nullptr;
}

// Every variable is one of the type's keys with its type, and every key that is always
// written is there.
template <size_t N>
std::string KeysProblem(const zRecord& track, const KeyRule (&rules)[N]) {
  // Two passes are needed: this one finds foreign and mistyped keys, but a loop over the variables
  // present cannot notice an absent one, which the second pass does.
  for (size_t i = 0; i < track.VariableCount(); ++i) {
    const KeyRule* rule = FindRule(rules, track.VariableName(i));
    if (rule == nullptr) return std::string("holds the foreign key ") + track.VariableName(i);
    if (track.VariableType(i) != rule->type) {
      return std::string("holds ") + rule->name + " with another type";
    }
  }
  for (const KeyRule& rule : rules) {
    if (rule.always && !track.ExistsName(rule.name)) return std::string("lacks ") + rule.name;
  }
  return "";
}

std::string FrameProblem(const zRecord& track, uint32_t type) {
  if (std::strcmp(track.Tag(), "track") != 0) return "is not tagged track";
  if (track.ChildCount() != 0) return "has children";
  if (track.AsUInt32(FourCC("type"), 0) != type) return "has the wrong 'type'";
  // 'mcon' is optional. Without it the fallback "cake" stands for a compressor other than "None",
  // so 'momp' is then expected to be true.
  const char* compressor = track.AsCString(FourCC("mcon"), "cake", nullptr);
  const bool none = std::strcmp(compressor, "None") == 0;
  // The fallback is the expected value, so a missing 'momp' passes here and is left to
  // KeysProblem, which reports it as lacking.
  if (track.AsBool(FourCC("momp"), !none) != !none) return "has a 'momp' that 'mcon' contradicts";
  return "";
}

// Runs after KeysProblem, so 'mcol' and 'mpro' are known to be present as int32 values; they are
// read unsigned here to compare them with FourCC codes.
std::string VideoValuesProblem(const zRecord& track) {
  if (track.AsUInt32(FourCC("mcol"), 0) != FourCC("rgb ")) return "has an 'mcol' other than 'rgb '";
  const uint32_t profile = track.AsUInt32(FourCC("mpro"), 0);
  if (profile != FourCC("base") && profile != FourCC("main") && profile != FourCC("high")) {
    return "has an 'mpro' other than base, main and high";
  }
  return "";
}

std::string AudioValuesProblem(const zRecord& track) {
  const int32_t channels = track.AsInt32(FourCC("mcha"), 0);
  if (channels != 1 && channels != 2) return "has an 'mcha' other than 1 and 2";
  // 'mbps' is optional: an absent one reads as 16 and passes.
  const int32_t bits = track.AsInt32(FourCC("mbps"), 16);
  if (bits != 8 && bits != 16) return "has an 'mbps' other than 8 and 16";
  // The fallbacks differ on purpose of the comparison: two unreadable values give -1 and -2 and do
  // not pass as equal.
  if (track.AsInt32(FourCC("tmsc"), -1) != track.AsInt32(FourCC("msmr"), -2)) {
    return "has a 'tmsc' other than its sample rate";
  }
  return "";
}

// Goes from the general to the specific and stops at the first problem, because the value checks
// build on the keys and types that KeysProblem has confirmed. The problems begin with a verb, as
// the caller puts "the video track " or "the audio track " before them.
template <size_t N>
std::string TrackProblem(const zRecord& track, uint32_t type, const KeyRule (&rules)[N],
                         std::string (*valuesProblem)(const zRecord&)) {
  std::string problem = FrameProblem(track, type);
  if (problem.empty()) problem = KeysProblem(track, rules);
  if (problem.empty()) problem = valuesProblem(track);
  return problem;
}

// The last direct child of `record` whose 'type' is `type`, or null.
const zRecord* StoredTrack(const zRecord& record, uint32_t type) {
  const zRecord* found = nullptr;
  for (const zRecord* child = record.FirstChild(); child != nullptr; child = child->NextSibling()) {
    if (child->AsInt32(FourCC("type"), 0) == int32_t(type)) found = child;
  }
  return found;
}

// Compares presence first and values only when both tracks hold the key. A null `stored` counts as
// holding nothing, so the built track must then lack the key.
std::string CarriedKeyProblem(const zRecord* stored, const zRecord& built, const char* key,
                              const char* trackName) {
  const bool held = stored != nullptr && stored->ExistsName(key);
  if (built.ExistsName(key) != held) {
    return std::string("the built ") + trackName + " track " + (held ? "lacks " : "holds ") + key +
           (held ? ", which the stored track holds" : ", which no stored track holds");
  }
  // The built value is read with the fallbacks 1 and 0. If it cannot be read as int32 it gives 1
  // and then 0, which cannot both equal the one stored value, so it is reported even when the
  // stored value is 0.
  if (held && (built.AsInt32(key, 1) != stored->AsInt32(key, 0) ||
               built.AsInt32(key, 0) != stored->AsInt32(key, 0))) {
    return std::string("the built ") + trackName + " track's " + key + " is not the stored value";
  }
  return "";
}

}  // namespace

std::string BuiltRecordProblem(const zRecord& movie, size_t childrenBefore) {
  if (std::strcmp(movie.Tag(), "movie") != 0) return "the record is not tagged movie";
  if (std::strcmp(movie.AsCString("format", "", nullptr), "QuickTime") != 0) {
    return "the record's format is not QuickTime";
  }
  // A record that held 3 children before must hold 5 now. This also ensures that the last child
  // and its previous sibling, dereferenced below, exist.
  if (movie.ChildCount() != childrenBefore + 2) {
    return "the record got " + std::to_string(movie.ChildCount() - childrenBefore) +
           " children instead of two tracks";
  }
  std::string problem = TrackProblem(*movie.LastChild()->PreviousSibling(), FourCC("vido"),
                                     kVideoKeys, VideoValuesProblem);
  if (!problem.empty()) return "the video track " + problem;
  problem = TrackProblem(*movie.LastChild(), FourCC("audo"), kAudioKeys, AudioValuesProblem);
  if (!problem.empty()) return "the audio track " + problem;
  return "";
}

std::string PacketizerKeysProblem(const zRecord& stored, const zRecord& movie) {
  const zRecord& video = *movie.LastChild()->PreviousSibling();
  const zRecord& audio = *movie.LastChild();
  // Both tracks are checked for one key before the next key, and the first difference ends the
  // search.
  for (const char* key : {kPacketizer4cc, kMaxPacketSize}) {
    std::string problem =
        CarriedKeyProblem(StoredTrack(stored, FourCC("vido")), video, key, "video");
    if (problem.empty()) {
      problem = CarriedKeyProblem(StoredTrack(stored, FourCC("audo")), audio, key, "audio");
    }
    if (!problem.empty()) return problem;
  }
  return "";
}
