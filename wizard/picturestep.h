#pragma once

class CalendarDocument;
class PreviewWindow;
class SharedWindows;

#include "engine/monthlayout.h"
#include "engine/sheet.h"
#include "widgets/wizardstep.h"
#include "wizard/pageimage.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QStringList>

#include <array>

class CropDrag;
class JobRunner;
struct Thumbnail;

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QToolButton;
class PictureChooser;

// Step four of the wizard: a strip of thumbnails of the calendar's sheets (each the finished
// page, small), a larger example of the selected sheet, and the sheet's picture, fit mode and
// the calendar's year. Every page is drawn into the preview window's page picture and again at the
// size of its thumbnail and the example, so that its lines stay. Controls carry their names as
// object names (picSelection, selYear, btnErase, ...).
class PictureStep : public WizardStep
{
    Q_OBJECT

public:
    PictureStep(CalendarDocument &document, SharedWindows &shared, QWidget *parent = nullptr);

    // Sets the window up for the current calendar; the caller shows it afterwards.
    void prepare();
    // Prepares and shows.
    void openStep();

    // The selected sheet drawn at full size into the example; stores stage 3.
    void drawExample();
    // The page drawn last, drawn again at the example's size (its picture is not read again).
    void drawExampleQuick();

    // The picture chooser's answer for the sheet selected at that moment.
    void pictureChosen(const QString &fileName, const QString &FileTitle);
    // Escape: the close box's abandon question.
    void cancelClicked() override;

    const Sheet &selectedSheet() const { return m_sheets.at(m_selected); }
    // The month of the page drawn last.
    const MonthLayout &monthLayout() const { return m_month; }
    // Thumbnail and example page sizes, twips.
    QSize thumbnailSize() const { return m_thumbnailSize; }
    QSize exampleSize() const { return m_exampleSize; }
    // The strip's and the example's persistent images.
    const QImage &stripImage() const { return m_strip; }
    const QImage &exampleImage() const { return m_example; }
    // The sheet thumbnail's warning about a picture too coarse for its printed size ("March:
    // 86 ppi, may look blocky"), also its tooltip; empty when the picture prints well.
    QString resolutionWarning(const Sheet &sheet) const
    {
        return m_lowResolution.value(m_sheets.indexOf(sheet));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void associateClicked();
    void eraseClicked();
    void returnClicked();
    void previewClicked();
    void continueClicked();

private:
    // The shared preview, for this calendar's page size.
    PreviewWindow &previewWindow();
    // Starts the job drawing every thumbnail of the strip afresh (ThumbnailJob).
    void buildThumbnails();
    // A thumbnail of the job: the strip shows it, and it is the page drawn last.
    void thumbnailReady(int index, const Thumbnail &ready);
    // The thumbnail of the strip's sheet at index (0 the first), drawn on the spot.
    void drawThumbnail(int index, bool ownBusyWindow);
    // Puts a page drawn at the thumbnail's size into the strip, with its marks.
    void showThumbnail(int index, const QImage &page);
    void drawPage(const Sheet &sheet);
    void showMonthState();
    void selectSheet(int index);
    // The index of the sheet whose thumbnail lies under the point of the strip.
    int sheetAt(QPointF position) const;
    void yearClicked(int index);
    void scaleClicked(int index);
    void showStrip();
    void showExample();
    // Where the example shows the page, in its pixels.
    QRect examplePage() const;
    void cropMoved(const MonthCrop &crop);
    void cropChosen(const MonthCrop &crop);
    // Stores stage 3 after a change made here and saves the definition.
    void saveChange();
    // An edit made here: this step redraws what it changes itself, not from changed().
    struct OwnEdit;
    OwnEdit ownEdit();
    void documentChanged();

    QLabel *m_exampleView;
    QLabel *m_monthTitle;
    QPushButton *m_associateButton;
    QPushButton *m_eraseButton;
    std::array<QRadioButton *, 3> m_fitOptions;
    QLabel *m_yearLabel;
    QComboBox *m_yearList;
    QLabel *m_instructions;
    QPushButton *m_returnButton;
    QPushButton *m_previewButton;
    QToolButton *m_helpButton;
    QPushButton *m_continueButton;
    QWidget *m_stripViewport;
    QLabel *m_stripView;
    QScrollBar *m_stripScroll;
    CropDrag *m_cropDrag;
    JobRunner *m_jobs; // the thumbnails' job

    QImage m_strip;
    QImage m_example;
    QSize m_thumbnailSize;       // twips
    QList<Sheet> m_sheets;       // the strip's, in the calendar's order
    QStringList m_lowResolution; // by the strip's index
    QSize m_exampleSize;         // twips
    MonthLayout m_month;
    PageDrawing m_drawing; // the page drawn last
    int m_selected = 0;    // index of the selected sheet in the strip
    bool m_preparing = false;
    bool m_ownEdit = false;
    CalendarDocument &m_document;
    SharedWindows &m_shared;
};
