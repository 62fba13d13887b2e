#pragma once

#include "core/device/usb/zftdichiplist.h"

#include <memory>

/// Decides which chips a ZMarviloxDeviceList looks for and keeps.
class ZMARVILOX_EXPORT ZMarviloxDeviceFilter
{
public:
    /// \a acceptAnalysers concerns only the fourth generation: classic and fifth-generation analysers
    /// always pass. \a invert turns every verdict round, so (true, true, false, true) finds just the
    /// GPS loggers.
    explicit ZMarviloxDeviceFilter(bool acceptAnalysers = true, bool acceptPreamps = true, bool acceptGpsLoggers = true,
                                   bool invert = false);
    virtual ~ZMarviloxDeviceFilter();

    /// Whether the chip is wanted, judged by its product id and description.
    virtual bool checkDevice(const ZMarviloxChipInformation &chip) const;

    /// The product ids worth scanning.
    QList<unsigned> productIds() const;

private:
    bool m_acceptAnalysers;
    bool m_acceptPreamps;
    bool m_acceptGpsLoggers;
    bool m_invert;
};

/// The attached analysers, preamplifiers and GPS loggers, with their kind set.
///
/// The unused second channel of a dual-channel chip is left out. A chip whose description tells no
/// kind is listed as unclassified.
class ZMARVILOX_EXPORT ZMarviloxDeviceList : public ZFtdiChipList
{
    Q_OBJECT

public:
    explicit ZMarviloxDeviceList(QObject *parent = nullptr);

    /// Takes ownership. Null, like the initial filter, lets every chip pass. Set it between scans.
    void setDeviceFilter(ZMarviloxDeviceFilter *filter);

    /// Whether a scan is ended by the first accepted chip, as it is at first. Chips that it has found
    /// by then are listed all the same.
    void setStopAtFirstMatch(bool stop);

protected:
    QList<unsigned> productIds() const override;
    bool accept(ZMarviloxChipInformation &chip) override;

private:
    std::unique_ptr<ZMarviloxDeviceFilter> m_filter;
    bool m_stopAtFirstMatch = true;
};
