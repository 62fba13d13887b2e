/*
 * Registers the object as handler of its scheme, and unregisters it on destruction.
 */
#include "tests/support/urlcatcher.h"

#include <QDesktopServices>

UrlCatcher::UrlCatcher(const QString &scheme)
    : m_scheme(scheme)
{
    QDesktopServices::setUrlHandler(scheme, this, "open");
}

UrlCatcher::~UrlCatcher()
{
    QDesktopServices::unsetUrlHandler(m_scheme);
}

#include "moc_urlcatcher.cpp"
