// A driver that walks the real program's windows as a user would. Each step
// does what the user does, waits until the program shows the effect, checks
// what is shown and stored, and keeps a screenshot of the screen. The steps
// run on a timer inside the program's own event loops, so a modal window a
// step opens does not stop the walk.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

namespace walk {

// What one step found wrong; empty when all is well.
class Checks {
public:
    void Expect(bool ok, const std::string& what);
    const std::vector<std::string>& Failures() const { return failures_; }

private:
    std::vector<std::string> failures_;
};

struct Step {
    std::string name;
    // Runs from a posted event: a modal window it opens runs its own loop
    // while the driver goes on.
    std::function<void()> act;
    // Polled until true, at most limitMs.
    std::function<bool()> shown;
    std::function<void(Checks&)> check;
    int limitMs = 10000;
};

class Driver : public QObject {
public:
    // Screenshots and the log go into the artefact directory. After the
    // last step passed, quit ends the program as the user does.
    Driver(std::vector<Step> steps, std::function<void()> quit, QString artefacts);

    void Start();

private:
    enum class Phase { Act, Wait, Settle };
    void Tick();
    void Finish(const std::vector<std::string>& failures, bool timedOut);
    void Log(const std::string& line);

    std::vector<Step> steps_;
    std::function<void()> quit_;
    QString artefacts_;
    size_t current_ = 0;
    Phase phase_ = Phase::Act;
    int settleTicks_ = 0;
    QTimer timer_;
    QElapsedTimer stepClock_;
    QElapsedTimer walkClock_;
};

// The visible top-level window of that object name, or nullptr.
QWidget* Window(const QString& name);
// The visible top-level window of that type, or nullptr.
template <class T>
T* WindowOf();
// A child of the window by object name, or nullptr.
template <class T>
T* Control(QWidget* window, const QString& name);

// Clicks like the mouse does, from a posted event.
void Click(QWidget* widget);
// Presses keys on the widget that has the keyboard focus, from a posted event.
void Type(const QString& text);
void Press(int key);
// Triggers a menu or toolbar command of the main window by its action name.
void Command(const QString& actionName);

// The database as the program holds it.
std::string Scalar(const std::string& sql);

template <class T>
T* WindowOf() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* typed = qobject_cast<T*>(window); typed && window->isVisible()) return typed;
    return nullptr;
}

template <class T>
T* Control(QWidget* window, const QString& name) {
    return window ? window->findChild<T*>(name) : nullptr;
}

}  // namespace walk
