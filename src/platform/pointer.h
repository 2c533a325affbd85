#pragma once

namespace tablornis {

enum class Pointer { Default, Busy, Hand };

// The main window's one pointer state; busy doubles as the window's busy flag.
class PointerState {
public:
    virtual ~PointerState() = default;
    virtual Pointer pointer() const = 0;
    virtual void setPointer(Pointer pointer) = 0;
    bool isBusy() const { return pointer() == Pointer::Busy; }
    // The hover rule: the wanted pointer, unless the window is busy.
    void hover(Pointer wanted)
    {
        if (!isBusy())
            setPointer(wanted);
    }
};

} // namespace tablornis
