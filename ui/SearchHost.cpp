#include "SearchHost.h"

#include "Search.h"

SearchHost::~SearchHost()
{
    delete m_search.data();
}

Search* SearchHost::searchWindow() const
{
    // A window closed with its close box deletes itself at the next turn of the event loop; until then it
    // is as good as gone.
    return m_search && !m_search->isClosed() ? m_search.data() : nullptr;
}

Search* SearchHost::ensureSearch()
{
    if (!searchWindow())
        m_search = new Search(*this);
    return m_search.data();
}

void SearchHost::hideSearch()
{
    ensureSearch()->hide();
}

void SearchHost::showSearch()
{
    ensureSearch()->findCommand();
}
