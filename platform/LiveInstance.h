#pragma once
// The live object of a kind, for code that is reached without it in hand: a class that derives from
// LiveInstance<T> is current() from the start of its construction until its destructor calls leave()
// (at the latest, its end), unless a later one of its kind was made meanwhile (the later one is then
// current, and stays so when the earlier one goes). Null while none lives. A destructor calls leave()
// before the members go, so that what they reach as they go is no longer this half-destroyed object.
namespace nv {

template <class T>
class LiveInstance {
public:
    static T* current() { return static_cast<T*>(live_); }

    LiveInstance(const LiveInstance&) = delete;
    LiveInstance& operator=(const LiveInstance&) = delete;

protected:
    // Kept as the base: while the object is being made or destroyed it is not yet, or no longer, a T.
    LiveInstance() { live_ = this; }
    ~LiveInstance() { leave(); }

    void leave()
    {
        if (live_ == this)
            live_ = nullptr;
    }

private:
    static inline LiveInstance* live_ = nullptr;
};

} // namespace nv
