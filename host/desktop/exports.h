#pragma once

#include <QCoreApplication>
#include <QList>

class QWidget;
class ZGraphicsScene;

/// The commands that make documents. Each asks for its files, shows its progress and reports its failure.
class Exports
{
    Q_DECLARE_TR_FUNCTIONS(Exports)

public:
    /// An image of the graph as it is now, 1024 x 768 pixels, in the format of the suffix.
    static void saveImage(QWidget *window, ZGraphicsScene *scene);
    static void generateTemplate(QWidget *window, const QList<ZGraphicsScene *> &scenes);
    static void makeReport(QWidget *window);
    static void exportKml(QWidget *window);
};
