#pragma once

#include <QByteArray>

/// The readers that trq-fuzz feeds. Each takes the bytes as a file, a device or a peer would deliver them, and must
/// neither crash nor hang nor run away with memory, whatever they are.
namespace FuzzTargets {

// An analyser and its files (targets_device.cpp).
void usbFrames(const QByteArray &bytes);
void deviceFiles(const QByteArray &bytes);
void fileIndex(const QByteArray &bytes);
void gpsSentences(const QByteArray &bytes);
void preampMemory(const QByteArray &bytes);

// The measurement server and its client (targets_network.cpp).
void serverCommandLines(const QByteArray &bytes);
void serverStrangerLines(const QByteArray &bytes);
void clientPackages(const QByteArray &bytes);

// What other hosts of the network send (targets_network.cpp).
void discoveryReplies(const QByteArray &bytes);
void antennaArrayStatus(const QByteArray &bytes);

// Files of the measurement core and the reference data (targets_files.cpp).
void recording(const QByteArray &bytes);
void calibrationXml(const QByteArray &bytes);
void calibrationCsv(const QByteArray &bytes);
void limits(const QByteArray &bytes);
void profile(const QByteArray &bytes);
void suppression(const QByteArray &bytes);
void levelMatrix(const QByteArray &bytes);
void levelComponents(const QByteArray &bytes);
void channelXml(const QByteArray &bytes);
void efis(const QByteArray &bytes);
void gpx(const QByteArray &bytes);
void limitEditor(const QByteArray &bytes);
void markerSetups(const QByteArray &bytes);
void replaySetUp(const QByteArray &bytes);
void referenceSweep(const QByteArray &bytes);

// The programs of the analyser, the tools and the reports (targets_tools.cpp).
void pcodeAssemble(const QByteArray &bytes);
void pcodeDisassemble(const QByteArray &bytes);
void filesystemExport(const QByteArray &bytes);
void fileEditor(const QByteArray &bytes);
void usbCapture(const QByteArray &bytes);
void reportTemplate(const QByteArray &bytes);
void iniGroups(const QByteArray &bytes);

} // namespace FuzzTargets
