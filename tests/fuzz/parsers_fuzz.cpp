// Feeds arbitrary text to the key-script parser, the time-of-day parser, the
// kept game's record and, split at NUL bytes into words, to the command-line
// option parser. Beyond not crashing, each accepted script must name its keys
// back as it wrote them, and each accepted record must read back the same
// once written again.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/game_record.h"
#include "host/run_options.h"
#include "pc/key_script.h"

namespace {

void checkScript(const std::string& text) {
    std::string error;
    auto script = skel::parseKeyScript(text, error);
    if (!script) {
        if (error.empty()) std::abort();
        return;
    }
    for (const skel::Burst& burst : *script) {
        if (burst.keys.empty()) std::abort();
        std::string names;
        for (const std::string& key : burst.keys) {
            if (!names.empty()) names += '+';
            names += skel::keyNameFromText(key);
        }
        if (names != burst.text) std::abort();
    }
}

void checkTime(const std::string& text) {
    auto second = skel::parseTimeOfDay(text);
    if (!second) return;
    if (*second < 0 || *second >= 86400) std::abort();
    char again[16];
    std::snprintf(again, sizeof again, "%02d:%02d:%02d", *second / 3600, *second / 60 % 60,
                  *second % 60);
    if (text != again) std::abort();
}

void checkRecord(const std::string& text) {
    std::string why;
    auto record = skel::decodeGameRecord(text, "1", why);
    if (!record) {
        if (why.empty()) std::abort();
        return;
    }
    for (int second : record->timesOfDay) {
        if (second < 0 || second >= 86400) std::abort();
    }
    auto again = skel::decodeGameRecord(skel::encodeGameRecord(*record, "1"), "1", why);
    if (!again || again->keys != record->keys || again->timesOfDay != record->timesOfDay ||
        again->dataFingerprint != record->dataFingerprint) {
        std::abort();
    }
}

void checkOptions(const std::string& text) {
    std::vector<std::string> args;
    std::string word;
    for (char c : text) {
        if (c == '\0') {
            args.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    args.push_back(word);
    std::string error;
    auto options = skel::parseRunOptions(args, error);
    if (!options && error.empty()) std::abort();
    if (options && options->scale != 0 && (options->scale < 1 || options->scale > 16)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    checkScript(text);
    checkTime(text);
    checkRecord(text);
    checkOptions(text);
    return 0;
}
