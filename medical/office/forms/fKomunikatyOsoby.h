#pragma once
// Messages from the office to the registration desk: the user's own messages
// of a period, a new message, and the title and text of the messages he
// wrote today. Every change goes to the database at once, so the desk's
// polling sees it without waiting for the form to close.
#include "QelDateTime.h"
#include "QelForms.h"

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QTableWidget;

namespace qel {

class TdmSTarvel;
class TQelAction;
class TQelDate;
class TQelMemo;
struct TKomunikat;

class TfrmKomunikatyOsoby : public TqelListForm {
    Q_OBJECT
public:
    explicit TfrmKomunikatyOsoby(QWidget* parent = nullptr);
    ~TfrmKomunikatyOsoby() override;

    // Arguments: 0 the user's key, 1 the user's name.
    void Install() override;
    void OpenData(bool refresh) override;
    // A title or text still being typed is saved before the form closes.
    void CheckClose() override;

    TQelAction* actNowy = nullptr;
    TQelAction* actUsun = nullptr;
    // Switches the title and text edits between editable and read-only.
    TQelAction* actCanEdit = nullptr;

    TQelDate* edOkresOd = nullptr;
    TQelDate* edOkresDo = nullptr;
    QLabel* lblOsoba = nullptr;
    QTableWidget* Lista = nullptr;
    QLineEdit* edTytul = nullptr;
    TQelMemo* mmTresc = nullptr;

    int Fosoba = 0;
    std::string FNazwa;

    // Makes the messages module for the user: by default over the program's
    // database session.
    using ModulKomunikatow = std::function<std::unique_ptr<TdmSTarvel>(int user)>;
    static ModulKomunikatow& NowyModul();

    // What leaving the title or the text does: a pending change is written.
    void ZapiszZmiany();
    // Makes the message with the key current (false when it is not listed).
    bool PrzejdzDo(int klucz);
    const TKomunikat* Biezacy() const;
    const TdmSTarvel& Modul() const { return *module_; }

protected:
    void ActionListQelTestForm() override;
    bool HasData() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Nowy();
    void Usun();
    void PokazListe(int klucz);
    void PokazBiezacy();
    void ZmianaTekstu();
    bool DoZmiany() const;

    std::unique_ptr<TdmSTarvel> module_;
    int moduleUser_ = 0;
    // A new message is written with its first title or text, never empty.
    bool nowy_ = false;
    bool zmieniony_ = false;
    bool fromCode_ = false;
};

} // namespace qel
