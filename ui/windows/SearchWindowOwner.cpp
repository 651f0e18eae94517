#include "windows/SearchWindowOwner.h"

#include "windows/SearchWindow.h"

SearchWindowOwner::SearchWindowOwner(SearchTarget& target)
    : m_target(target)
{
}

SearchWindowOwner::~SearchWindowOwner()
{
    delete m_window.data();
}

SearchWindow* SearchWindowOwner::window() const
{
    // A window closed with its close box deletes itself at the next turn of the event loop; until then it
    // is as good as gone.
    return m_window && !m_window->isClosed() ? m_window.data() : nullptr;
}

SearchWindow* SearchWindowOwner::ensureWindow()
{
    if (!window())
        m_window = new SearchWindow(m_target);
    return m_window.data();
}

void SearchWindowOwner::hide()
{
    ensureWindow()->hide();
}

void SearchWindowOwner::showForFind()
{
    ensureWindow()->showForFind();
}
