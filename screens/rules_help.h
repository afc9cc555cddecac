/*
 * Entry points for the rules pages and the help screen.
 */
#pragma once

namespace skel {

void showRules();
void pageBreak();
void showKeyList();
void showHelp();

}  // namespace skel
