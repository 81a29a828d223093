#pragma once
// Messages, questions and the small choice dialogs of the programs on Qt
// Widgets. Dates cross this interface as day serials; the dialogs work on
// QDate inside.
#include "QelDateTime.h"
#include "QelUserInteraction.h"

#include <QDialog>
#include <QMessageBox>

#include <memory>
#include <string>
#include <vector>

class QCalendarWidget;
class QComboBox;
class QDateEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace qel {

// Message text for a window: the programs' LF CR line breaks (and CR LF)
// become plain line feeds.
QString MessageText(const std::string& text);

QDate ToQDate(TDateTime value);       // 0 gives a null date
TDateTime FromQDate(const QDate& date); // a null date gives 0

// The question box of AskYesNo: caption "Pytanie", buttons "&Tak" and
// "&Nie", "&Nie" the default and the escape button.
std::unique_ptr<QMessageBox> CreateYesNoBox(const std::string& text, QWidget* parent = nullptr);

// The process interaction answered with message boxes.
class WidgetUserInteraction : public UserInteraction {
public:
    bool AskYesNo(const std::string& text) override;
    void InfoMessage(const std::string& text) override;
    void ErrorMessage(const std::string& text) override;
    bool AskSecret(const std::string& text, std::string& answer) override;
};

// A line of a choice list: key "=" text (a line without "=" is both).
struct ListItem {
    std::string key;
    std::string text;
};
std::vector<ListItem> ParseListItems(const std::vector<std::string>& lines);
std::vector<std::string> SplitKeys(const std::string& keys);  // ";"-joined, empty parts dropped

// Scrollable text window.
struct ShowInfoOptions {
    std::string caption;
    bool onlyOK = false;   // no Cancel button
    bool noPrint = false;  // no printing and no saving to a file
};

class TdlgShowInfo : public QDialog {
    Q_OBJECT
public:
    // With editable the text can be changed and is read back by Text().
    TdlgShowInfo(const std::string& text, const ShowInfoOptions& options, bool editable, QWidget* parent = nullptr);
    std::string Text() const;
    QPushButton* CancelButton() const { return cancel_; }
    QPushButton* PrintButton() const { return print_; }
    QPushButton* SaveButton() const { return save_; }

private:
    void Print();
    void SaveToFile();
    QPlainTextEdit* editor_;
    QPushButton* cancel_;
    QPushButton* print_;
    QPushButton* save_;
};

// True on OK. With resultText the text is editable and its final form is
// returned there on OK.
bool ShowInfo(const std::string& text, const ShowInfoOptions& options = {}, std::string* resultText = nullptr);

// Calendar dialog "Wybierz datę".
class TdlgChooseDate : public QDialog {
    Q_OBJECT
public:
    TdlgChooseDate(TDateTime start, TDateTime latest, QWidget* parent = nullptr);
    QCalendarWidget* Calendar() const { return calendar_; }
    TDateTime Date() const;  // without time

private:
    QCalendarWidget* calendar_;
};

// The chosen date without its time, 0 when cancelled. start 0 proposes today;
// latest limits the calendar only when it is not earlier than the start.
TDateTime ChooseDate(TDateTime start, TDateTime latest = 0);

// List choice dialog "Wybór pozycji listy" (the caption replaces the title).
class TdlgChooseFromList : public QDialog {
    Q_OBJECT
public:
    TdlgChooseFromList(const std::vector<std::string>& items, const std::string& currentKey,
                       const std::string& caption, QWidget* parent = nullptr);
    QListWidget* List() const { return list_; }
    QPushButton* OkButton() const { return ok_; }
    std::string ChosenKey() const;  // empty when nothing is chosen

private:
    QListWidget* list_;
    QPushButton* ok_;
};

// True on OK, the chosen key then in chosenKey.
bool ChooseFromList(const std::vector<std::string>& items, const std::string& currentKey,
                    const std::string& caption, std::string& chosenKey);

// Check-list dialog "Wybór pozycji listy" with optional named sets of keys
// that the user keeps up to date.
class TdlgCheckList : public QDialog {
    Q_OBJECT
public:
    TdlgCheckList(const std::vector<std::string>& items, const std::string& caption, QWidget* parent = nullptr);

    QListWidget* List() const { return list_; }

    void SetChecked(const std::string& keys);
    std::string Checked() const;  // checked keys in list order, ";"-joined

    // Named sets: names and their ";"-joined keys, line by line.
    void SetSets(const std::vector<std::string>& names, const std::vector<std::string>& contents);
    const std::vector<std::string>& SetNames() const { return names_; }
    const std::vector<std::string>& SetContents() const { return contents_; }
    // Checks exactly the keys of a set.
    void ApplySet(std::size_t index);
    // Keeps the checked keys under the name (replacing a set of that name).
    void StoreSet(const std::string& name);
    void RemoveSet(const std::string& name);

    bool Execute() { return exec() == QDialog::Accepted; }

private:
    void RefreshSets();
    QListWidget* list_;
    QComboBox* sets_;
    std::vector<std::string> names_;
    std::vector<std::string> contents_;
};

// True on OK, the checked keys then in checked (";"-joined); checked comes in
// with the keys to tick first.
bool ChooseCheckList(const std::vector<std::string>& items, std::string& checked, const std::string& caption);

// Period dialog "Wybierz okres": start and end dates without time.
class TdlgGetPeriod : public QDialog {
    Q_OBJECT
public:
    explicit TdlgGetPeriod(QWidget* parent = nullptr);
    QDateEdit* StartEdit() const { return start_; }
    QDateEdit* EndEdit() const { return end_; }
    void SetPeriod(TDateTime start, TDateTime end);
    TDateTime Start() const;
    TDateTime End() const;
    // Offers start and end for change; false (and both unchanged) when
    // cancelled.
    bool Execute(TDateTime& start, TDateTime& end);

private:
    QDateEdit* start_;
    QDateEdit* end_;
};

} // namespace qel
