// Chart tests: a Qt application for the font database, a fresh chart style,
// and the shown stock loaded into g_DataCenter from a temporary database.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "shell/panes/cross_pane.h"
#include "shell/panes/indicator_pane.h"
#include "shell/panes/main_pane.h"
#include "tests/support/temp_dir.h"

// Creates the application object once for the test program.
void EnsureGuiApplication();

class ChartFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // One bar a line: "20240102 10.00 10.50 9.80 10.20 12000"
    // (date, open, high, low, close, volume), oldest first; loaded as stock
    // 000001.SS, with the given signal series.
    void LoadBars(const std::string& bars, std::vector<int> signals = {});

    // Paints the whole chart into a new ARGB32 image.
    QImage Render(int width = 800, int height = 600);

    CMainPane mainPane;
    CIndicatorPane indicatorPane;
    CCrossPane crossPane;

private:
    std::unique_ptr<testsupport::TempDir> dir_;
    std::unique_ptr<testsupport::ScopedWorkingDir> cwd_;
};

// Pixels of exactly that colour inside the rectangle (clipped to the image).
int CountPixels(const QImage& image, int x, int y, int width, int height, QRgb color);
