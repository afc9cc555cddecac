// The page keeps the game in progress in its origin's storage, under one
// key; a record that cannot be continued moves to a key of its own beside it.
// Storage that is full or refused (a private window, say) reads as empty and
// fails to write, which the game says once and plays on; a refused write
// leaves the last record the storage took. One tab at a time keeps it: the
// one that holds the browser's lock on it.

#include <emscripten.h>

#include <array>
#include <memory>
#include <string>

#include "comforts/continue_game.h"

namespace {

// clang-format off
// The record is read from the storage once: its length in bytes, then the
// bytes kept meanwhile.
EM_JS(int, skelRecordLength, (), {
    try {
        const text = localStorage.getItem("skelvandrium.game.record");
        if (text === null) return -1;
        Module.skelRecordBytes = new TextEncoder().encode(text);
        return Module.skelRecordBytes.length;
    } catch (error) {
        return -1;
    }
});

EM_JS(void, skelRecordCopy, (char* buffer), {
    HEAPU8.set(Module.skelRecordBytes, buffer);
    Module.skelRecordBytes = null;
});

EM_JS(int, skelRecordWrite, (const char* text), {
    try {
        localStorage.setItem("skelvandrium.game.record", UTF8ToString(text));
        return 1;
    } catch (error) {
        return 0;
    }
});

EM_JS(void, skelRecordRemove, (), {
    try {
        localStorage.removeItem("skelvandrium.game.record");
    } catch (error) {
    }
});

// Copies the record to a key no other has, stamped with the time
// (skelvandrium.game.record.bad-20270102T005730Z, then -2, -3 ... within the
// same second), and removes it from its own; the new key's name goes into the
// buffer. Returns 0 when the storage refused it, which leaves the record where
// it was.
EM_JS(int, skelRecordSetAside, (char* name, int size), {
    try {
        const key = "skelvandrium.game.record";
        const text = localStorage.getItem(key);
        const stamp = new Date().toISOString().replace(/[-:]/g, "").replace(/[.][0-9]+Z$/, "Z");
        for (let n = 1;; n++) {
            const aside = key + ".bad-" + stamp + (n === 1 ? "" : "-" + n);
            if (localStorage.getItem(aside) !== null) continue;
            localStorage.setItem(aside, text === null ? "" : text);
            localStorage.removeItem(key);
            stringToUTF8(aside, name, size);
            return 1;
        }
    } catch (error) {
    }
    return 0;
});
// Whether another tab holds the kept game: the page asks for the browser's
// lock before the program starts (page.js) and leaves the answer here.
EM_JS(int, skelRecordElsewhere, (), {
    return Module.skelGameElsewhere ? 1 : 0;
});
// clang-format on

class WebRecordStore final : public skel::RecordStore {
  public:
    Claim claim(std::string& /*why*/) override {
        return skelRecordElsewhere() != 0 ? Claim::Elsewhere : Claim::Owned;
    }
    std::string where() const override { return "the page's storage (skelvandrium.game.record)"; }
    std::optional<std::string> read(std::string& why) override {
        why.clear();
        int length = skelRecordLength();
        if (length < 0) return std::nullopt;
        std::string text(static_cast<std::size_t>(length), '\0');
        skelRecordCopy(text.data());
        return text;
    }
    bool write(std::string_view text, std::string& error) override {
        if (skelRecordWrite(std::string(text).c_str()) != 0) return true;
        error = "the page's storage refused it";
        return false;
    }
    void remove() override { skelRecordRemove(); }
    std::string setAside(std::string& error) override {
        std::array<char, 96> name{};
        if (skelRecordSetAside(name.data(), static_cast<int>(name.size())) == 0) {
            error = "the page's storage refused it";
            return "";
        }
        return name.data();
    }
};

}  // namespace

namespace skel {

std::unique_ptr<RecordStore> makeWebRecordStore() {
    return std::make_unique<WebRecordStore>();
}

}  // namespace skel
