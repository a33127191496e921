#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

// What the application object owns besides its main window: the settings, the main window,
// the data module, the keyboard and hand windows, the game window. They are handed over when
// created and freed together, newest first, when the run ends; one freed earlier is skipped.
//
// The owner lives on the stack of whoever runs the program (main, a test), never in static
// storage: a library that calls exit() while windows are open (Qt does when the X11 connection
// breaks) must not find windows freed by a static destructor while Qt is being torn down.
class ApplicationOwner {
public:
    // Becomes the owner of the run, which applicationOwner() returns until it is destroyed.
    ApplicationOwner();
    ~ApplicationOwner();
    ApplicationOwner(const ApplicationOwner&) = delete;
    ApplicationOwner& operator=(const ApplicationOwner&) = delete;

    // A global that names the object is cleared when the object is freed here.
    template <typename T> T* adopt(T* object, T** global = nullptr) {
        std::function<void()> forget;
        if (global)
            forget = [global, object] {
                if (*global == object) *global = nullptr;
            };
        m_owned.push_back({object, std::move(forget)});
        return object;
    }
    void freeAll();

private:
    struct Owned {
        QPointer<QObject> object;
        std::function<void()> forget;
    };
    std::vector<Owned> m_owned;
    ApplicationOwner* m_previous = nullptr;
};

// The owner of the run: the newest ApplicationOwner alive. There must be one.
ApplicationOwner& applicationOwner();
