#include "pc/message.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

namespace skel {
namespace {

// What printMessage writes while the standard error is a pipe, read by
// another thread as it comes, so that a message larger than the pipe holds
// goes through too.
std::string printedThroughPipe(const std::string& message) {
    int ends[2];
    if (pipe(ends) != 0) return "no pipe";
    int saved = dup(STDERR_FILENO);
    dup2(ends[1], STDERR_FILENO);
    close(ends[1]);
    std::string read;
    std::thread reader([&] {
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(ends[0], buffer, sizeof buffer)) > 0) {
            read.append(buffer, static_cast<std::size_t>(got));
        }
    });
    printMessage(message);
    dup2(saved, STDERR_FILENO);  // the pipe's last writer goes: the reader ends
    close(saved);
    reader.join();
    close(ends[0]);
    return read;
}

TEST(Message, IsOneLineNamedForTheProgram) {
    for (const std::string& message : std::vector<std::string>{
             "lost the display", "", "cannot write out.txt: No space left on device",
             std::string(200000, 'x'),  // more than a pipe holds at once
         }) {
        EXPECT_EQ(printedThroughPipe(message), "skelvandrium: " + message + "\n")
            << message.size() << " bytes";
    }
}

}  // namespace
}  // namespace skel
