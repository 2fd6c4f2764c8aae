#pragma once

// A holder for objects that count their own references (AddRef/Release) and
// free themselves when the last holder lets go. Holding one keeps exactly one
// reference; copies add one, destruction and reassignment give one back.

#include <utility>

template <typename T> class TKVRefPtr {
public:
    TKVRefPtr() = default;
    explicit TKVRefPtr(T* object)
        : m_object(object)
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
    ~TKVRefPtr() { Drop(); }

    TKVRefPtr& operator=(TKVRefPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    friend bool operator==(const TKVRefPtr& a, const T* b) { return a.m_object == b; }

private:
    void Acquire()
    {
        if (m_object)
            m_object->AddRef();
    }
    void Drop()
    {
        if (m_object)
            std::exchange(m_object, nullptr)->Release();
    }

    T* m_object = nullptr;
};
