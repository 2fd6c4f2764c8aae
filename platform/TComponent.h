// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The base of everything a form owns: forms, graphic controls, timers and the
// non-visual helpers. A component deletes the components it owns when it is
// destroyed, and can be found on its owner by name or by class, which is how
// companions such as the sprite control or a resource helper are located.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TComponent {
public:
    explicit TComponent(TComponent* owner = nullptr);
    virtual ~TComponent();

    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return m_owner; }
    const QString& Name() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    intptr_t Tag() const { return m_tag; }
    void SetTag(intptr_t tag) { m_tag = tag; }

    int ComponentCount() const { return int(m_components.size()); }
    TComponent* Component(int index) const { return m_components.at(size_t(index)); }
    const std::vector<TComponent*>& Components() const { return m_components; }

    // Finds an owned component by name, ignoring letter case; nullptr when none.
    TComponent* FindComponent(const QString& name) const;

    // The first owned component of the given class (or a class derived from it).
    template <class T> T* FindComponentOfType() const
    {
        for (TComponent* component : m_components)
            if (auto* match = dynamic_cast<T*>(component))
                return match;
        return nullptr;
    }

    // Moves this component to another owner (nullptr: nobody deletes it).
    void SetOwner(TComponent* owner);

    // A token that expires when the component is destroyed, so code that
    // waited (a nested message loop, a queued call) can tell whether the
    // component still exists before it touches it again.
    std::weak_ptr<const bool> LifeToken() const { return m_lifeToken; }

protected:
    // Deletes every owned component, last first. A derived class whose
    // components refer back to it calls this in its own destructor, while it
    // is still whole.
    void DestroyComponents();
    // Expires the life token early, for a destructor that must stop waiting
    // code before it takes its own parts down.
    void ExpireLifeToken() { m_lifeToken.reset(); }

private:
    void RemoveComponent(TComponent* component);

    TComponent* m_owner = nullptr;
    QString m_name;
    intptr_t m_tag = 0;
    std::vector<TComponent*> m_components;
    std::shared_ptr<const bool> m_lifeToken = std::make_shared<const bool>(true);
};
