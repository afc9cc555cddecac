//# allFunctionsCalledOnLoad
// Put before the runtime (skelvandrium.js): the line above asks the browser
// to compile the whole file as it arrives, off the page's thread, rather
// than each function when it is first called on the way to the first frame.
