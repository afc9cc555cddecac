// The page keeps the game in progress in its origin's storage, under one
// key; a record that cannot be continued moves to a key of its own beside it.
// Storage that is full or refused (a private window, say) reads as empty and
// fails to write, which the game says once and plays on.

#include <emscripten.h>

#include <memory>
#include <string>

#include "comforts/continue_game.h"

namespace {

// clang-format off
EM_JS(int, skelRecordLength, (), {
    try {
        const text = localStorage.getItem("skelvandrium.game.record");
        return text === null ? -1 : lengthBytesUTF8(text);
    } catch (error) {
        return -1;
    }
});

EM_JS(void, skelRecordCopy, (char* buffer, int size), {
    stringToUTF8(localStorage.getItem("skelvandrium.game.record") || "", buffer, size);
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

// Returns the number of the key it went to (1 for ".bad", n for ".bad-n"),
// or 0 when it could not be moved.
EM_JS(int, skelRecordSetAside, (), {
    try {
        const key = "skelvandrium.game.record";
        const text = localStorage.getItem(key);
        for (let n = 1; n < 1000; n++) {
            const aside = key + ".bad" + (n === 1 ? "" : "-" + n);
            if (localStorage.getItem(aside) !== null) continue;
            localStorage.setItem(aside, text === null ? "" : text);
            localStorage.removeItem(key);
            return n;
        }
    } catch (error) {
    }
    return 0;
});
// clang-format on

class WebRecordStore final : public skel::RecordStore {
  public:
    std::string where() const override { return "the page's storage (skelvandrium.game.record)"; }
    std::optional<std::string> read(std::string& why) override {
        why.clear();
        int length = skelRecordLength();
        if (length < 0) return std::nullopt;
        std::string text(static_cast<std::size_t>(length) + 1, '\0');
        skelRecordCopy(text.data(), length + 1);
        text.resize(static_cast<std::size_t>(length));
        return text;
    }
    bool write(std::string_view text, std::string& error) override {
        if (skelRecordWrite(std::string(text).c_str()) != 0) return true;
        error = "the page's storage refused it";
        return false;
    }
    void remove() override { skelRecordRemove(); }
    std::string setAside(std::string& error) override {
        int n = skelRecordSetAside();
        if (n == 0) {
            error = "the page's storage refused it";
            return "";
        }
        return std::string("skelvandrium.game.record.bad") +
               (n == 1 ? "" : "-" + std::to_string(n));
    }
};

}  // namespace

namespace skel {

std::unique_ptr<RecordStore> makeWebRecordStore() {
    return std::make_unique<WebRecordStore>();
}

}  // namespace skel
