#pragma once
// The start-up dialogs: login and a new password typed twice. Each returns
// nullopt when the person cancels.

#include <optional>

#include "app/startup.h"

class QWidget;

namespace vuk::app {

std::optional<Credentials> askLogin(int attempt, QWidget* parent = nullptr);
std::optional<NewPassword> askNewPassword(const QString& userName, QWidget* parent = nullptr);

}  // namespace vuk::app
