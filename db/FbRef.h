#pragma once
// fb::Ref, the owning pointer of a Firebird client interface. It needs no
// Firebird header of its own, so a class can hold one for an interface it
// only forward-declares; the code that releases it (reset, the destructor)
// must see the interface's definition (db/FbApi.h).
#include <utility>

namespace fb {

// Owns one reference to an interface and releases it (or disposes of it).
template <typename T>
class Ref {
public:
    Ref() = default;
    explicit Ref(T* p) : FPtr(p) {}
    ~Ref() { reset(); }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    Ref(Ref&& o) noexcept : FPtr(std::exchange(o.FPtr, nullptr)) {}
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            reset();
            FPtr = std::exchange(o.FPtr, nullptr);
        }
        return *this;
    }

    T* get() const { return FPtr; }
    T* operator->() const { return FPtr; }
    explicit operator bool() const { return FPtr != nullptr; }
    void reset(T* p = nullptr) {
        if (FPtr) {
            if constexpr (requires(T* t) { t->release(); })
                FPtr->release();
            else
                FPtr->dispose();  // disposable helpers (IXpbBuilder)
        }
        FPtr = p;
    }
    // Gives up ownership without releasing (after a call that released it, such
    // as a successful commit, rollback, detach, free or close).
    T* forget() { return std::exchange(FPtr, nullptr); }

private:
    T* FPtr = nullptr;
};

}  // namespace fb
