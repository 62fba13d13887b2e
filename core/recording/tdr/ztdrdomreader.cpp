/*
 * Fills one ZTdrContent from a parsed tree in two passes: the settings sections first, then the
 * sweeps, whose reader adopts those settings before it reads.
 */
#include "core/recording/tdr/ztdrdomreader_p.h"

#include "core/recording/tdr/ztdrsettingsreader_p.h"
#include "core/recording/tdr/ztdrsweepreader_p.h"
#include "core/recording/tdr/ztdrtree_p.h"
#include "core/util/zdomutil.h"

#include <QDomElement>

using namespace ZTdrFormat;

using ZDomUtil::descendants;
using ZTdrTree::children;

ZTdrContent readTdrElement(const QDomElement &recording)
{
    // A recording without a suppression mode was made without suppression, as a new document is.
    ZTdrContent content;
    ZTdrSettingsReader settings(content);
    for (const QDomElement &section : children(recording))
        settings.read(section);
    settings.finish();

    SweepReader reader;
    reader.adopt(content);
    // Descendants, not children, so that a sweep nested in another element is read too.
    for (const QDomElement &element : descendants(recording, Tag::Sweep))
        content.sweeps.append(reader.read(element));
    // Taken after the loop, once the reader has seen every sweep.
    content.damage = reader.damage();
    return content;
}
