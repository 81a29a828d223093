#pragma once
// The people register of the program: a look-up list over Osoby and the
// edit form of one person, saved in the three steps of a database action.
#include "QelClientDataSet.h"
#include "QelForms.h"

class QLineEdit;

namespace qel {

class ConnectionTransactionRunner;

// The rights of the register: the visits right of the unit's tab; without a
// stored value the user may only look.
void SetPeopleRights(TQelActionList& list);

class PeopleListForm : public TqelSeekForm {
    Q_OBJECT
public:
    explicit PeopleListForm(QWidget* parent = nullptr);
    TQelClientDataSet* DataSet() const override { return dataSet_.get(); }
    void OpenData(bool refresh) override;
    TQelAction* actPopraw = nullptr;

private:
    std::unique_ptr<TQelClientDataSet> dataSet_;
};

class PersonEditForm : public TqelEditForm {
    Q_OBJECT
public:
    explicit PersonEditForm(QWidget* parent = nullptr);
    void Install() override;
    void OpenData(bool refresh) override;

    QLineEdit* NazwiskoEdit() const { return nazwisko_; }
    QLineEdit* ImieEdit() const { return imie_; }
    TQelAction* actPopraw = nullptr;
    TQelDBAction* actZapisz = nullptr;
    TQelAction* actAnuluj = nullptr;
    int Klucz() const { return klucz_; }

    // Runs inside the save transaction after the update (tests force a
    // rollback through it).
    std::function<void()> AfterUpdate;

private:
    int klucz_ = 0;
    QLineEdit* nazwisko_;
    QLineEdit* imie_;
};

} // namespace qel
