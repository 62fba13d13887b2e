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
    ZTdrContent content;
    // A recording without a suppression mode has always read as mode 0 when read whole, and as none when read as a
    // stream; replays of either kind stay as they were.
    content.suppressionMode = 0;
    ZTdrSettingsReader settings(content);
    for (const QDomElement &section : children(recording))
        settings.read(section);
    settings.finish();

    SweepReader reader;
    reader.adopt(content);
    for (const QDomElement &element : descendants(recording, Tag::Sweep))
        content.sweeps.append(reader.read(element));
    content.damage = reader.damage();
    return content;
}
