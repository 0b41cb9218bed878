#pragma once
// The start-up dialogs: login and a new password typed twice. Each returns
// nullopt when the person cancels.

#include <optional>

#include "app/startup.h"

class QWidget;

namespace vuk::app {

std::optional<Credentials> askLogin(int attempt, QWidget* parent = nullptr);
std::optional<NewPassword> askNewPassword(const QString& userName, QWidget* parent = nullptr);
// A small window with `line` while the start waits, drawn again at each
// call; an empty line closes it.
void showWaiting(const QString& line);

}  // namespace vuk::app
