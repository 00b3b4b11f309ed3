#pragma once

#include <string>

#include "toolkit/async/task.h"

class QWidget;

namespace pelk {

// What the title bar's buttons do. `context` is a view of the window the dialogs open
// over.
namespace header_actions {

// Hides the controls, then after 100 ms enters picture-in-picture.
[[nodiscard]] toolkit::Task<void> handlerPip();
// Pins the window on top, or unpins a pinned one.
void handlePinTop(bool isPin);
void handleMaximize(bool isMaximize);
void minimize();
void close();
// Share, delete and download act on the current cloud file: without its file
// information they do nothing.
[[nodiscard]] toolkit::Task<void> shareFile();
[[nodiscard]] toolkit::Task<void> downloadFile(QWidget* context);
[[nodiscard]] toolkit::Task<void> deleteFile(QWidget* context);

// The delete question for a file with or without a note and a courseware task.
std::string deleteQuestion(bool hasNote, bool hasTask);

}  // namespace header_actions
}  // namespace pelk
