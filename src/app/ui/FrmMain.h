/*
 * Declares the main window, a QMainWindow started with a list of files.
 */
#pragma once
#include <QMainWindow>
#include <QStringList>

class FrmMain : public QMainWindow {
    Q_OBJECT
public:
    FrmMain();
    void Start(const QStringList& files);
};
