// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one place that calls AddRef and Release on reference-counted objects
// (shared sprite bitmaps, sound memory streams). Holding a TKVRefPtr keeps the
// object alive; the last holder to let go frees it.

#include <memory>
#include <utility>

template <typename T> class TKVRefPtr {
public:
    TKVRefPtr() = default;
    explicit TKVRefPtr(T* object)
        : m_object(object)
    {
        Acquire();
    }
    // Takes over a freshly made object that nobody references yet.
    TKVRefPtr(std::unique_ptr<T> object)
        : m_object(object.release())
    {
        Acquire();
    }
    TKVRefPtr(const TKVRefPtr& other)
        : m_object(other.m_object)
    {
        Acquire();
    }
    TKVRefPtr(TKVRefPtr&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr))
    {
    }
    ~TKVRefPtr() { Reset(); }

    TKVRefPtr& operator=(TKVRefPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }

    void Reset()
    {
        if (T* object = std::exchange(m_object, nullptr))
            object->Release();
    }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    bool operator==(const TKVRefPtr& other) const { return m_object == other.m_object; }
    friend bool operator==(const TKVRefPtr& a, const T* b) { return a.m_object == b; }

private:
    void Acquire()
    {
        if (m_object)
            m_object->AddRef();
    }

    T* m_object = nullptr;
};
