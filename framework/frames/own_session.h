#pragma once

#include "data/database.h"
#include "framework/core/context.h"

namespace vuk::ui {

// While it lives, a screen's own data session is the program's: what its
// events and load run, and the programs they call, work on it.
class OnOwnSession {
  public:
    explicit OnOwnSession(data::Database* own)
        : own_(own),
          prev_(own && Context::instance().hasDb() ? &Context::instance().db() : nullptr) {
        if (own_) Context::instance().setDb(own_);
    }
    ~OnOwnSession() {
        if (own_) Context::instance().setDb(prev_);
    }
    OnOwnSession(const OnOwnSession&) = delete;
    OnOwnSession& operator=(const OnOwnSession&) = delete;

  private:
    data::Database* own_;
    data::Database* prev_;
};

}  // namespace vuk::ui
