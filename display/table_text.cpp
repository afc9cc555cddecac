#include "display/table_text.h"

#include "pc/services.h"

namespace skel {

void showStatus(const StatusWords& status) {
    locate(19, 27);
    printText(status.first, true);
    locate(20, 27);
    printText(status.second, true);
}

void showMessage(std::string_view text) {
    locate(25, 1);
    printText(text, false);
}

}  // namespace skel
