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
    static void generateTemplate(QWidget *window, const QList<ZGraphicsScene *> &scenes);
    static void makeReport(QWidget *window);
    static void exportKml(QWidget *window);
};
