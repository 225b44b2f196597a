#pragma once

class MainForm;

// For the start-up benchmark: with KVX2_QUIT_WHEN_DRAWN=1 the application
// prints "KVX2_DRAWN ms=<since start> rss_kb=<resident memory>" and quits as
// soon as the main window has painted a filled status grid.
namespace QuitWhenDrawn {
void armFromEnvironment(MainForm& window);
}
