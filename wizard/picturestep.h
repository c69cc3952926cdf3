#pragma once

#include "widgets/wizardstep.h"

#include <QImage>
#include <QSize>

#include <array>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QToolButton;
class PictureChooser;

// Step four of the wizard: a strip of twelve month thumbnails (each the finished page shrunk),
// a larger example of the selected month, and the month's picture, fit mode and the calendar's
// year. Every page is drawn at full size into the preview window's page picture and shrunk from
// there. Controls carry their names as object names (picSelection, selYear, btnErase, ...).
class PictureStep : public WizardStep
{
    Q_OBJECT

public:
    explicit PictureStep(QWidget *parent = nullptr);

    // Sets the window up for the current calendar; the caller shows it afterwards.
    void Prepare();
    // Prepares and shows.
    void Open();

    // The selected month drawn at full size into the example; stores stage 3.
    void DrawExample();
    // The page the preview holds, shrunk into the example without drawing it again.
    void DrawExampleQuick();

    // The picture chooser's answer for the month selected at that moment.
    void btnAssoc_Callback(const QString &FileName, const QString &FileTitle);
    void btnAssoc_Click();
    void btnErase_Click();
    void btnReturn_Click();
    void btnPreview_Click();
    void btnContinue_Click();
    // Escape: the close box's abandon question.
    void btnCancel_Click() override;

    int SelectedMonth() const { return selectedMonth; }
    // Thumbnail and example page sizes, twips.
    QSize ThumbnailSize() const { return thumbnail; }
    QSize ExampleSize() const { return exampleSize; }
    // The strip's and the example's persistent images.
    const QImage &StripImage() const { return strip; }
    const QImage &ExampleImage() const { return example; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildThumbnails();
    void DrawThumbnail(int month, bool ownBusyWindow);
    void DrawPage(int month);
    void ShowMonthState();
    void SelectMonth(int month);
    void selYear_Click(int index);
    void selScale_Click(int index);
    void ShowStrip();
    void ShowExample();
    // Stores stage 3 after a change made here and saves the definition.
    static void SaveChange();

    QLabel *picExample;
    QLabel *lblWhen;
    QPushButton *btnAssoc;
    QPushButton *btnErase;
    std::array<QRadioButton *, 2> selScale;
    QLabel *lblYear;
    QComboBox *selYear;
    QLabel *lblInstr;
    QPushButton *btnReturn;
    QPushButton *btnPreview;
    QToolButton *btnHelp;
    QPushButton *btnContinue;
    QWidget *picSelectWrapper;
    QLabel *picSelection;
    QScrollBar *Scrollbar;

    QImage strip;
    QImage example;
    QSize thumbnail;   // twips
    QSize exampleSize; // twips
    int selectedMonth = 1;
    double lastPress = 0; // twips
    bool preparing = false;
};

// The picture chooser of the run, loaded hidden on first use.
PictureChooser &SharedPictureChooser();
