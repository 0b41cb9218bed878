#include "framework/core/services.h"

namespace vuk {

namespace {
Services* current = nullptr;

// Until the program installs its own, a quiet scripted set: nothing that runs
// before the window exists (or in a tool without one) ever blocks.
Services& fallback() {
    static ScriptedServices s;
    return s;
}
}  // namespace

Services& services() {
    return current ? *current : fallback();
}

void setServices(Services* s) {
    current = s;
}

HeldErrors::HeldErrors() : inner_(services()), installed_(current) {
    current = this;
}

HeldErrors::~HeldErrors() {
    current = installed_;
}

std::vector<int> messageBoxButtons(int style) {
    switch (style & 0xF) {
        case 1:
            return {1, 2};
        case 2:
            return {3, 4, 5};
        case 3:
            return {6, 7, 2};
        case 4:
            return {6, 7};
        case 5:
            return {4, 2};
        default:
            return {1};
    }
}

int messageBoxDefault(int style) {
    const std::vector<int> buttons = messageBoxButtons(style);
    const size_t which = size_t((style >> 8) & 0x3);
    return which < buttons.size() ? buttons[which] : buttons.front();
}

int ScriptedServices::messageBox(const QString& text, const QString& title, int style) {
    boxes.push_back(Box{text, title, style});
    if (boxAnswers.empty()) return messageBoxDefault(style);
    const int answer = boxAnswers.front();
    boxAnswers.pop_front();
    return answer;
}

bool ScriptedServices::cancelCheck() {
    bool cancel = false;
    if (!cancelAnswers.empty()) {
        cancel = cancelAnswers.front();
        cancelAnswers.pop_front();
    }
    if (cancel) errors.push_back(QString::fromUtf8(kCancelled));
    return cancel;
}

void ScriptedServices::help(int context, const QString& topic, const QString&) {
    helps.push_back(QStringLiteral("%1/%2").arg(context).arg(topic));
}

void ScriptedServices::clear() {
    errors.clear();
    statuses.clear();
    boxes.clear();
    helps.clear();
    opened.clear();
    boxAnswers.clear();
    cancelAnswers.clear();
    fileAnswers.clear();
    fileOpens.clear();
    printerAnswers.clear();
    pauses.clear();
    interrupt = false;
    status_.clear();
}

QString ScriptedServices::next(std::deque<QString>& q) {
    if (q.empty()) return {};
    QString s = q.front();
    q.pop_front();
    return s;
}

}  // namespace vuk
