#pragma once

#include <QString>

#include "dialogs/FixedDialog.h"

class QFrame;
class QLineEdit;
class QPushButton;
class TdmUDPClient;

// The modal dialog that edits one appliance's address settings and hands them to the request
// sender. The caller fills it, then exec(); Accepted means a configure request was sent. Apply
// refuses, with a message naming the field, a text holding characters that have no Latin-1 byte.
class TConfigureForm : public dialogs::FixedDialog {
    Q_OBJECT

public:
    // The appliance's settings as its row shows them.
    struct Appliance {
        QString mac;
        QString ip;
        QString mask;
        QString configPort;
        QString gateway;
        QString serverRef;
    };

    explicit TConfigureForm(TdmUDPClient& client, QWidget* parent = nullptr);

    // Sets the caption and the six edits.
    void Fill(const QString& caption, const Appliance& appliance);

    QLineEdit* EditMac;
    QLineEdit* EditIP;
    QLineEdit* EditMask;
    QLineEdit* EditConfigPort;
    QLineEdit* EditGateway;
    QLineEdit* EditServerRef;
    QPushButton* ConfigureDefault;
    QPushButton* ConfigureApply;
    QPushButton* ConfigureCancel;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    void ConfigureApplyClick();
    void ConfigureCancelClick();
    void ConfigureDefaultClick();

    const QLineEdit* FirstUnsendableField() const;
    QString FieldName(const QLineEdit& edit) const;

    QLineEdit* AddField(const char* labelName, const QString& caption, const char* editName,
                        int top);
    QFrame* AddBevel(const char* name, int top, int height);
    QPushButton* AddButton(const char* name, const QString& caption, int left, int top);

    TdmUDPClient& client_;
};
