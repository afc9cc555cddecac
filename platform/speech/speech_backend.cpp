#include "speech_backend.h"

#include <libspeechd.h>

#include <cstdlib>

namespace skel {
namespace {

std::string oneLine(const char* text) {
    std::string line;
    for (const char* c = text; c != nullptr && *c != '\0'; ++c) {
        char ch = *c == '\n' || *c == '\r' || *c == '\t' ? ' ' : *c;
        if (ch == ' ' && (line.empty() || line.back() == ' ')) continue;
        line += ch;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line.empty() ? "speech-dispatcher gave no reason" : line;
}

// Two connections, because cancelling works per connection: a line about the
// cursor cancels the one before it, so fast arrows leave no backlog, without
// cutting short what the game said about its play. Cursor lines go at text
// priority, which a game line interrupts.
class SpeakingBackend final : public Backend {
  public:
    SpeakingBackend(std::unique_ptr<Backend> inner, SPDConnection* lines, SPDConnection* cursor)
        : inner_(std::move(inner)), lines_(lines), cursor_(cursor) {}

    SpeakingBackend(const SpeakingBackend&) = delete;
    SpeakingBackend& operator=(const SpeakingBackend&) = delete;

    ~SpeakingBackend() override {
        spd_close(cursor_);
        spd_close(lines_);
    }

    void present(const Screen& screen) override { inner_->present(screen); }
    void pollInput(KeySink& sink) override { inner_->pollInput(sink); }
    void waitInput(KeySink& sink, double timeoutMs) override { inner_->waitInput(sink, timeoutMs); }
    double nowMs() override { return inner_->nowMs(); }
    void pause(KeySink& sink, double durationMs) override { inner_->pause(sink, durationMs); }
    void playTone(KeySink& sink, int frequencyHz, double durationMs) override {
        inner_->playTone(sink, frequencyHz, durationMs);
    }
    bool isHeadless() const override { return inner_->isHeadless(); }
    void caption(const std::string& text) override { inner_->caption(text); }

    void narrate(const std::string& line, bool aboutCursor) override {
        if (aboutCursor) {
            spd_cancel(cursor_);
            spd_say(cursor_, SPD_TEXT, line.c_str());
        } else {
            spd_say(lines_, SPD_MESSAGE, line.c_str());
        }
        inner_->narrate(line, aboutCursor);
    }

  private:
    std::unique_ptr<Backend> inner_;
    SPDConnection* lines_ = nullptr;
    SPDConnection* cursor_ = nullptr;
};

// The service is started on demand when it is not running, as for any
// desktop program that speaks.
SPDConnection* connect(const char* name, std::string& error) {
    char* reason = nullptr;
    SPDConnection* connection =
        spd_open2("skelvandrium", name, nullptr, SPD_MODE_SINGLE, nullptr, 1, &reason);
    if (connection == nullptr) error = oneLine(reason);
    std::free(reason);
    return connection;
}

}  // namespace

std::unique_ptr<Backend> makeSpeakingBackend(std::unique_ptr<Backend>& inner, std::string& error) {
    SPDConnection* lines = connect("narration", error);
    if (lines == nullptr) return nullptr;
    SPDConnection* cursor = connect("cursor", error);
    if (cursor == nullptr) {
        spd_close(lines);
        return nullptr;
    }
    return std::make_unique<SpeakingBackend>(std::move(inner), lines, cursor);
}

}  // namespace skel
