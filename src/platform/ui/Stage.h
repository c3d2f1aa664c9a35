#pragma once

// The one full-screen window of the game. Screens (forms) are its children, the newest in
// front; a centred modal screen has a shield behind it that keeps clicks from the screens
// below; the characters and their balloons live on a layer above every screen.

#include <QPointer>
#include <QWidget>

class Form;

class CharacterLayer : public QWidget
{
    Q_OBJECT
public:
    explicit CharacterLayer(QWidget *parent);
    // Keeps the layer's mask to its visible children, so clicks elsewhere reach the screens.
    // The mask follows the children's boxes only (where inside a character the mouse goes
    // through is decided per event, see CharacterHitTest): a character's frames never change
    // it, and a mask that comes out the same is not set again.
    void updateMask();
    // How many times the mask was set: for the tests.
    int masksSet() const { return m_masksSet; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    bool m_pending = false;
    int m_masksSet = 0;
    void scheduleMaskUpdate();
};

class Stage : public QWidget
{
    Q_OBJECT
public:
    static Stage &instance();
    static bool exists();
    // Tests: unloads every form and destroys the stage.
    static void resetForTests();

    QWidget *characterLayer() const { return m_layer; }

    // The screens on the stage, back to front.
    QList<Form *> screens() const;
    Form *front() const;

    void present(Form *form, bool modal);
    void withdraw(Form *form);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Stage();
    bool m_painted = false;
    void arrange(Form *form);
    void restack();
    void frontChanged(Form *previous, bool queued);

    QList<QPointer<Form>> m_screens;
    QList<QPointer<QWidget>> m_shields;
    CharacterLayer *m_layer;
};
