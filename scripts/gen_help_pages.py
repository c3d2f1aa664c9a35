#!/usr/bin/env python3
"""Writes the game's help pages into assets/help/.

Every page shares one frame (banner, style sheet, "See also" links), so the pages are
kept here as their bodies and this script wraps them. The pages are plain HTML 4 that
the game's help viewer shows; they use ASCII only (anything else is written as an HTML
entity), so they read the same in any 8-bit code page. Run it after changing a page and
commit its output.
"""
import html
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "help")

STYLE = """\
body { font-family: "DejaVu Sans", "Liberation Sans", sans-serif; font-size: 11pt;
       color: #1d1d3a; background-color: #fffdf6; }
h1 { font-family: "Comic Neue", "DejaVu Sans", sans-serif; font-size: 22pt;
     color: #4a128f; margin-top: 0px; margin-bottom: 2px; }
h2 { font-family: "Comic Neue", "DejaVu Sans", sans-serif; font-size: 15pt;
     color: #7b2fd0; margin-top: 18px; margin-bottom: 4px; }
h3 { font-size: 12pt; color: #234d8c; margin-top: 12px; margin-bottom: 2px; }
p { margin-top: 4px; margin-bottom: 8px; }
li { margin-bottom: 4px; }
a { color: #1f5fbf; }
.brand { font-size: 9pt; color: #6b5a00; font-weight: bold; }
.lead { font-size: 12pt; color: #333355; }
.button { font-weight: bold; color: #5a3a00; background-color: #ffe9b0; }
.file { font-family: "DejaVu Sans Mono", monospace; color: #20603a; }
.seealso { font-size: 10pt; color: #444466; }
.small { font-size: 9pt; color: #555577; }
"""

# The frame of every page. QTextBrowser renders tables with backgrounds reliably, so the
# banner and the tip boxes are tables.
PAGE = """\
<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">
<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=windows-1252">
<title>{title}</title>
<link rel="stylesheet" type="text/css" href="help.css">
</head>
<body>
<table width="100%" cellpadding="10" cellspacing="0" bgcolor="#fff1c1" border="0">
<tr><td><span class="brand">Quorbel Help</span><br>
<h1>{title}</h1>
<p class="lead">{lead}</p></td></tr>
</table>
{body}
<hr>
<p class="seealso"><b>See also:</b> {seealso}</p>
<p class="small"><a href="Introduction.htm">Back to the start of Quorbel Help</a></p>
</body>
</html>
"""


def tip(text, kind="Tip"):
    colour = {"Tip": "#e6f6e2", "Note": "#e4effd", "Careful": "#fde6e6"}[kind]
    return ('<table width="100%" cellpadding="8" cellspacing="0" border="0" '
            'bgcolor="{c}"><tr><td><b>{k}:</b> {t}</td></tr></table>\n'
            .format(c=colour, k=kind, t=text))


def b(caption):
    """A button or other control, named by its caption on the screen."""
    return '<span class="button">&nbsp;%s&nbsp;</span>' % caption


def f(name):
    """A file or folder name."""
    return '<span class="file">%s</span>' % name


def table(header, rows, widths=None):
    out = ['<table width="100%" cellpadding="5" cellspacing="0" border="1" '
           'bordercolor="#d8c98a">']
    out.append('<tr bgcolor="#fff1c1">' + "".join("<th align=\"left\">%s</th>" % h
                                                  for h in header) + "</tr>")
    for i, row in enumerate(rows):
        bg = ' bgcolor="#fffaf0"' if i % 2 else ""
        out.append("<tr%s>" % bg + "".join('<td valign="top">%s</td>' % c for c in row)
                   + "</tr>")
    out.append("</table>")
    return "\n".join(out) + "\n"


def link(topic, text=None):
    return '<a href="%s">%s</a>' % (topic, text or TITLES[topic])


TITLES = {
    "Introduction.htm": "Welcome to Quorbel",
    "Playing the Game.htm": "Playing the Game",
    "Adding, Editing and Deleting Lists.htm": "Adding, Editing and Deleting Lists",
    "Add a New Spelling List.htm": "Add a New Spelling List",
    "Tips on Pronunciation.htm": "Tips on Pronunciation",
    "Edit a Spelling List.htm": "Edit a Spelling List",
    "Add a New Quiz.htm": "Add a New Quiz",
    "Edit a Quiz.htm": "Edit a Quiz",
    "Add a New Math Quiz.htm": "Add a New Math Quiz",
    "Edit a Math Quiz.htm": "Edit a Math Quiz",
    "Add a New Lesson.htm": "Add a New Lesson",
    "Edit a Lesson.htm": "Edit a Lesson",
    "Exporting and Importing Lists.htm": "Exporting and Importing Lists",
    "Settings1.htm": "Settings",
}

PAGES = {}


def page(name, lead, related):
    def wrap(fn):
        PAGES[name] = (lead, fn(), related)
        return fn
    return wrap


# ---------------------------------------------------------------------------------------

@page("Introduction.htm",
      "A game of spelling, quizzes, sums and lessons, with three friends who talk to you.",
      ["Playing the Game.htm", "Adding, Editing and Deleting Lists.htm", "Settings1.htm"])
def _():
    return (
        "<h2>Meet the characters</h2>\n"
        "<p>Three friends run the game for you: <b>Merlin</b> the wizard, <b>Genie</b> and "
        "<b>Peedy</b> the parrot. They read out the words and questions, cheer when you get "
        "an answer right, help you when you get stuck and keep everybody's score. What they "
        "say appears in a word balloon above their heads, so you can read along.</p>\n"
        "<ul>\n"
        "<li>If a character stands in your way, click on it, hold the mouse button down and "
        "drag it somewhere else.</li>\n"
        "<li>Click a character with the right mouse button for its menu: <b>Hide</b> sends "
        "it away, and <b>Character Properties...</b> sets whether the characters speak aloud, "
        "how loudly and how fast, and whether the word balloon is shown. The same settings "
        "open with " + b("Change Character Properties") + " on the "
        + link("Settings1.htm", "Settings") + " screen.</li>\n"
        "</ul>\n"
        "<h2>The main menu</h2>\n"
        "<p>Every part of the game starts from the row of big buttons at the top of the "
        "main menu:</p>\n"
        + table(["Button", "What it does"], [
            [b("Play Spelling"), "Spell the words of a spelling list. The characters say "
             "each word and you type it."],
            [b("Play a Quiz"), "Answer multiple-choice questions: pick one of four answers."],
            [b("Play Math"), "Work out sums, from simple adding to fractions and percentages."],
            [b("Play Lesson"), "Watch a lesson that Merlin presents, with pictures, videos, "
             "facts and sometimes a quiz at the end."],
            [b("Add or Edit List"), "For teachers and parents: make your own spelling lists, "
             "quizzes, math quizzes and lessons. See " + link(
                 "Adding, Editing and Deleting Lists.htm") + "."],
            [b("Settings"), "Turn the characters' introductions on or off, set a password "
             "and choose where lists are kept. See " + link("Settings1.htm") + "."],
            [b("Help !"), "Opens this help."],
            [b("About the game"), "Shows the name and version of the game. Its "
             + b("Sys Info") + " button shows details of this computer."],
            [b("Quit"), "Ends the game."],
        ])
        + "<p>A button with an underlined letter can also be pressed from the keyboard: hold "
        "the Alt key and press the letter, for example Alt+S for " + b("Play Spelling")
        + ".</p>\n"
        + "<h2>One to five players</h2>\n"
        "<p>Up to five players can play together. The players take turns, and the three "
        "characters take turns asking the questions. At the end Merlin reads out everybody's "
        "score, and a perfect score earns a fireworks show. " + link(
            "Playing the Game.htm", "Read how to play") + ".</p>\n"
        "<h2>Introductions</h2>\n"
        "<p>When the game starts, the characters may introduce themselves and show you "
        "around. They take turns with two different introductions. Clicking "
        + b("Play Spelling") + ", another Play button, " + b("Add or Edit List") + " or "
        + b("Settings") + " stops an introduction. You can turn the introductions off on the "
        + link("Settings1.htm", "Settings") + " screen.</p>\n"
        "<h2>Your screen</h2>\n"
        "<p>Quorbel fills the whole screen. It needs a screen at least 800 pixels wide and "
        "looks best at 1024 by 768 or larger. On a small screen, or one set to only 256 "
        "colours, the main menu shows a red note that suggests a better setting.</p>\n"
        + tip("Every screen that has a " + b("Help !") + " button opens the help page for "
              "that screen. Use the list on the left of this window to read any other page.")
    )


@page("Playing the Game.htm",
      "How to start a game, what the buttons do, and how scores and lessons work.",
      ["Introduction.htm", "Tips on Pronunciation.htm", "Add a New Spelling List.htm"])
def _():
    return (
        "<h2>Starting a game</h2>\n"
        "<ol>\n"
        "<li>On the main menu click " + b("Play Spelling") + ", " + b("Play a Quiz") + " or "
        + b("Play Math") + ".</li>\n"
        "<li><b>How many players?</b> Choose 1, 2, 3, 4 or 5 and click " + b("Next") + ".</li>\n"
        "<li>Type a name for every player, one in each box, and click " + b("Next")
        + ". Every player needs a name.</li>\n"
        "<li>Click the name of the list you want to play in the list on the right, then "
        "click " + b("Next") + " (or double-click the name).</li>\n"
        "</ol>\n"
        "<p>" + b("Back") + " goes back one step and " + b("Main Menu") + " goes back to the "
        "main menu. On the two players screens, pressing Enter is the same as clicking "
        + b("Next") + ". On the screen where you choose a spelling list or a quiz, Enter "
        "presses " + b("Demo of how to Make a List") + " instead, so click " + b("Next")
        + " there.</p>\n"
        "<p>The first time you open the spelling lists or the quizzes, Genie tells you about "
        "them. The " + b("Demo of how to Make a List") + " button on that screen asks Genie to "
        "show you, step by step, how to make a list of your own. When the only math quiz or "
        "the only lesson is the sample one, Genie explains it and asks whether to show you "
        "how to make your own: <b>Yes</b> starts the demonstration, <b>No</b> starts the "
        "sample.</p>\n"
        "<h2>The game screen</h2>\n"
        "<p>The name of the list is at the top. The scoreboard on the left shows every "
        "player's score. The characters take turns to ask, and the players take turns to "
        "answer: listen for your name!</p>\n"
        + table(["Button", "What it does"], [
            [b("GO!"), "Checks your answer. Pressing Enter does the same."],
            [b("Pass"), "Gives up this question. The character tells you the right answer and "
             "the next question comes."],
            [b("Hint"), "Spelling with one player only: the character tells you the first "
             "letter of the word, then one more letter each time you click."],
            [b("Replay"), "Asks the question again, in case you missed it."],
            [b("Play Again"), "After the game: plays the same list again with the same "
             "players."],
            [b("Menu"), "After the game: goes back to the main menu."],
            [b("Exit Game"), "Closes Quorbel, after the characters say goodbye."],
        ])
        + "<h2>Spelling</h2>\n"
        "<p>The character says your name and the word, and often a sentence with the word in "
        "it. The word balloon shows stars (*****) instead of the word, so no peeking! Type the "
        "word in the answer box and press Enter or click " + b("GO!") + ". While you type, "
        "your answer shows in big letters on the scoreboard.</p>\n"
        "<ul>\n"
        "<li>Capital letters count, and so do spaces: <b>Cat</b> is not <b>cat</b>, and "
        "neither is <b>cat</b> with a space after it. If only a capital letter is wrong, the "
        "character tells you so.</li>\n"
        "<li><b>Playing alone:</b> if your answer is wrong, the character asks the word again "
        "and you try again. A hint appears above the answer box with the letters you got "
        "right filled in and a star for each letter still to find, like "
        "<b>Hint: ele**ant</b>.</li>\n"
        "<li>" + b("Hint") + " (playing alone): the character tells you the first letter of "
        "the word, then one more letter each time you click, up to the whole word.</li>\n"
        "<li>" + b("Pass") + ": the character spells the word out for you, letter by letter, "
        "and the next word comes. A passed word scores nothing.</li>\n"
        "<li>" + b("Replay") + ": the character says the word again.</li>\n"
        "<li><b>Review rounds</b> (playing alone): when the list is finished, the words you "
        "got wrong come back, in the order you missed them: \"Let's go over some of those "
        "words again.\" Words you miss again come back in one more round, until you have "
        "spelled them all. A word you passed comes back only if you got it wrong first. "
        "Right answers in a review round do not change your score.</li>\n"
        "<li><b>Playing with others:</b> a wrong answer ends your turn. The character spells "
        "the word out, letter by letter, while it is shown at the top of the screen, and the "
        "next player gets a new word. There are no hints and no review rounds.</li>\n"
        "</ul>\n"
        "<h2>Quizzes</h2>\n"
        "<p>The character reads a question. After a few seconds four answers appear in the "
        "box <b>Click on the answer you think is correct</b>, numbered 1 to 4. Click the "
        "answer you think is right, then click " + b("GO!") + " when the character has "
        "finished reading. Every question is answered once: if you pick the wrong one, the "
        "character tells you the right answer. There are no hints and no passing in a quiz; "
        + b("Replay") + " reads the question again.</p>\n"
        "<ul>\n"
        "<li>If you click " + b("GO!") + " before you have picked an answer, nothing "
        "happens: pick one and click " + b("GO!") + " again.</li>\n"
        "<li>A line of a quiz that does not have a question, four answers and the number "
        "of the right answer (1 to 4) cannot be played. The game leaves it out and tells "
        "you which lines it left out.</li>\n"
        "</ul>\n"
        "<h2>Math</h2>\n"
        "<p>The character reads the question and writes it on the blackboard. Work it out "
        "and type the answer:</p>\n"
        "<ul>\n"
        "<li>A whole number or a decimal goes in the answer box, for example <b>42</b> or "
        "<b>2.5</b>.</li>\n"
        "<li>A fraction has two small boxes: the <b>top box</b> for the number on top and "
        "the <b>bottom box</b> for the number underneath. If the answer is a mixed number, "
        "such as 2 and 1 over 2, put the 2 in <b>the big box at the left</b>.</li>\n"
        "<li>Fractions must be as simple as they can be. If you type 2 over 4 when the answer "
        "is 1 over 2, the character asks you to reduce it more.</li>\n"
        "<li>Type numbers with digits, a minus sign and at most one decimal point. Words, "
        "commas or other signs are not numbers: the character asks you to try again.</li>\n"
        "<li>Press Enter or click " + b("GO!") + " when the character has finished reading. "
        "The scoreboard goes away while you work on a question and comes back after a right "
        "answer.</li>\n"
        "<li>If you are playing alone and get it wrong, you try the same question again. If "
        "several players are playing, the character tells you the right answer and the next "
        "player has a turn.</li>\n"
        "<li>" + b("Pass") + " gives up the question: the character tells you the answer and "
        "asks the next one. " + b("Replay") + " reads the question again. There are no hints "
        "in math.</li>\n"
        "<li>A line of a math quiz that does not have a question, its answer and the question "
        "in words cannot be played. The game leaves it out and tells you which lines it left "
        "out.</li>\n"
        "</ul>\n"
        "<h2>Scores and fireworks</h2>\n"
        "<p>Every right answer scores one point, and the characters cheer. The scoreboard "
        "shows each player's name, the score, how many questions they were asked and the "
        "percentage they got right. At the end Merlin reads out the final scores, best "
        "first. Get every question right and you will see the fireworks!</p>\n"
        + tip("If a list has fewer words or questions than there are players, the characters "
              "say so and you go back to choose the number of players again.", "Note")
        + "<h2>Lessons</h2>\n"
        "<p>Click " + b("Play Lesson") + " on the main menu, click a lesson and click "
        + b("OK") + " (or double-click the lesson). Merlin presents the lesson. He talks, acts things out and shows "
        "pictures, documents, videos and web pages. Important facts appear in a box on the "
        "left, and books or web sites to look up collect in a strip at the bottom. At the end "
        "Merlin may go over all the facts again.</p>\n"
        "<ul>\n"
        "<li>When a lesson opens a web page it may wait for you to read it. Click "
        + b("Continue") + " to close the page and go on with the lesson.</li>\n"
        "<li>Some lessons end with a quiz. Merlin announces it, and you choose the number "
        "of players and type your names as for any other game.</li>\n"
        "<li>Click " + b("Close") + " to leave the lesson at any time and go back to the "
        "main menu.</li>\n"
        "<li>On the screen where you choose a lesson, click the web address under "
        "<b>Download Lessons</b> to open a page where you can find more lessons.</li>\n"
        "</ul>\n"
    )


@page("Adding, Editing and Deleting Lists.htm",
      "For teachers and parents: make the game your own with lists, quizzes and lessons.",
      ["Add a New Spelling List.htm", "Add a New Quiz.htm", "Add a New Math Quiz.htm",
       "Add a New Lesson.htm", "Exporting and Importing Lists.htm", "Settings1.htm"])
def _():
    return (
        "<h2>Opening the list screens</h2>\n"
        "<p>Click " + b("Add or Edit List") + " on the main menu. If a password has been set "
        "on the " + link("Settings1.htm", "Settings") + " screen, the game asks for it "
        "first (<b>Enter Password</b>). The password must be typed exactly, capital letters "
        "included; a wrong one gets <b>Incorrect password</b> and the main menu stays.</p>\n"
        "<p>The <b>Create and Edit Lists</b> screen has one row of buttons for each kind of "
        "list and one column for each job:</p>\n"
        + table(["", "Add", "Edit", "Delete", "Export", "Import"], [
            ["<b>Spelling</b>", b("Add Spelling List"), b("Edit Spelling List"),
             b("Delete Spelling List"), b("Export Spelling List"), b("Import Spelling List")],
            ["<b>Multiple Choice</b>", b("Add Quiz"), b("Edit Quiz"), b("Delete Quiz"),
             b("Export Quiz"), b("Import Quiz")],
            ["<b>Math</b>", b("Add Math List"), b("Edit Math List"), b("Delete Math List"),
             b("Export Math List"), b("Import Math List")],
            ["<b>Lesson</b>", b("Add Lesson"), b("Edit Lesson"), b("Delete Lesson"),
             b("Export Lesson"), b("Import Lesson")],
        ])
        + "<h2>Adding</h2>\n"
        "<p>An Add button opens the screen for making a new list of that kind:</p>\n"
        "<ul>\n"
        "<li>" + link("Add a New Spelling List.htm") + "</li>\n"
        "<li>" + link("Add a New Quiz.htm") + "</li>\n"
        "<li>" + link("Add a New Math Quiz.htm") + "</li>\n"
        "<li>" + link("Add a New Lesson.htm") + "</li>\n"
        "</ul>\n"
        "<p>Each of these screens has a " + b("View Demo") + " button: Genie shows you how "
        "the screen works, step by step. " + b("Exit Demo") + " stops the demonstration. "
        "The demonstration starts on an empty screen, so if you have made changes that are "
        "not saved, the game first asks whether to save them.</p>\n"
        "<h2>Editing</h2>\n"
        "<p>An Edit button opens <b>Select a List to Edit</b>. Click the name of a list, then "
        "click " + b("Next") + " (or double-click the name). The editor for that kind of list "
        "opens: " + link("Edit a Spelling List.htm") + ", " + link("Edit a Quiz.htm") + ", "
        + link("Edit a Math Quiz.htm") + " or " + link("Edit a Lesson.htm") + ".</p>\n"
        "<h2>Deleting</h2>\n"
        "<p>A Delete button opens <b>Select a List to Delete</b>. Click the name of a list and "
        "click " + b("Delete List") + ". The game asks <b>Are you sure you want to delete</b> "
        "the list; click <b>Yes</b> to delete it. Deleting a lesson also "
        "deletes the pictures, documents and videos that were saved with it. The screen stays "
        "open, so you can delete several lists one after another.</p>\n"
        + tip("A deleted list cannot be brought back. If you might want it again, "
              + link("Exporting and Importing Lists.htm", "export it") + " first.", "Careful")
        + "<h2>Where the lists are kept</h2>\n"
        "<p>Lists are kept in the <b>data folder</b>. Normally that is the game's own "
        "folder; on the " + link("Settings1.htm", "Settings") + " screen you can choose a "
        "shared folder on a network computer instead, so that several computers use the same "
        "lists. The data folder holds one folder for each kind:</p>\n"
        + table(["Folder", "Holds"], [
            [f("Lists"), "spelling lists"],
            [f("QList"), "multiple-choice quizzes"],
            [f("MathList"), "math quizzes"],
            [f("Lessons"), "lessons; each lesson also has a folder named " + f("L")
             + " followed by the lesson's name, holding its pictures, documents and videos"],
        ])
        + "<p>A list's name is its file name. The files are plain text, one word or question "
        "on each line, with the parts of a line separated by underscores (_). That is why no "
        "word, answer or sentence may contain an underscore; in a lesson the ~ sign plays the "
        "same part and cannot be used. Use the game's screens to change a list rather than "
        "editing the files by hand.</p>\n"
    )


@page("Add a New Spelling List.htm",
      "Type the words, test how the characters say them, and save the list.",
      ["Tips on Pronunciation.htm", "Edit a Spelling List.htm",
       "Adding, Editing and Deleting Lists.htm"])
def _():
    return (
        "<p>Open this screen with " + b("Add Spelling List") + " on the Create and Edit Lists "
        "screen. Follow the numbered steps on the left of the screen:</p>\n"
        "<ol>\n"
        "<li><b>Enter list name.</b> The name is what players see when they choose a list, "
        "for example <i>week 12</i>. It is changed to small letters.</li>\n"
        "<li><b>Enter spelling for word.</b> Type the word exactly as it must be spelled.</li>\n"
        "<li><b>Test Pronunciation.</b> Merlin says the word. Listen carefully: this is what "
        "the players will hear.</li>\n"
        "<li><b>Optional - enter a different pronunciation and test the pronunciation till "
        "you are satisfied.</b> If Merlin did not say the word "
        "the way you want, type it the way it sounds, for example <i>nife</i> for "
        "<i>knife</i>, and click the second " + b("Test Pronunciation") + " button. Try "
        "again until it sounds right. See " + link("Tips on Pronunciation.htm") + ".</li>\n"
        "<li><b>Optional - enter a sentence containing the word.</b> The character reads the "
        "sentence after the word. It helps with words that sound alike: <i>The bear lived in "
        "the woods.</i></li>\n"
        "<li>Click " + b("Add to List") + " (or press Enter). The word appears in the list on "
        "the right, and the boxes are emptied for the next word.</li>\n"
        "<li>Repeat steps 2 to 6 till you have added all of the words.</li>\n"
        "<li>Click " + b("Save List") + ". The game says <b>Your list has been saved.</b></li>\n"
        "</ol>\n"
        "<p>A word needs its spelling; the pronunciation and the sentence may stay empty. "
        "None of the three may contain an underscore ( _ ), and a sentence is kept on one "
        "line. A list holds at most 32,767 words.</p>\n"
        "<h2>Capital letters</h2>\n"
        "<p>Players must match capital letters exactly, so the game tidies the spelling when "
        "you leave the box. A word keeps its capitals only if it starts with a capital and "
        "every other capital comes straight after a space, as in <i>New York</i> or "
        "<i>Paris</i>. Anything else is changed to small letters: <i>USA</i> becomes "
        "<i>usa</i>.</p>\n"
        "<h2>Changing the list before you save</h2>\n"
        "<p>To remove a word, click it in the list, then click " + b("Delete Word")
        + " and answer Yes. Click " + b("Save List") + " again to keep the change.</p>\n"
        "<h2>Saving</h2>\n"
        "<ul>\n"
        "<li>A list needs a name, and the name may not contain \\ / ~ . * &gt; &lt; or "
        "?.</li>\n"
        "<li>If a list with the same name already exists, the game asks whether to overwrite "
        "it.</li>\n"
        "<li>If you click " + b("Back") + " or " + b("Main Menu") + " after adding or "
        "deleting words without saving, the game asks <b>Save list?</b> Yes saves, No leaves "
        "without saving and Cancel stays on the screen. A word still in the boxes that has "
        "not been added to the list is not saved.</li>\n"
        "</ul>\n"
        "<h2>Other buttons</h2>\n"
        + table(["Button", "What it does"], [
            [b("Pronunciation Tips"), "Opens " + link("Tips on Pronunciation.htm") + "."],
            [b("View Demo"), "Genie shows you how to make a list, on an empty screen (words "
             "not yet saved are offered for saving first). While the demonstration runs the "
             "button reads " + b("Exit Demo") + "; click it to stop. Genie's list is saved "
             "under the name Week1, but never over a list of your own with that name."],
            [b("Back"), "Goes back to the Create and Edit Lists screen."],
            [b("Main Menu"), "Goes back to the main menu."],
        ])
    )


@page("Tips on Pronunciation.htm",
      "How to make the characters say every word the way you want.",
      ["Add a New Spelling List.htm", "Edit a Spelling List.htm"])
def _():
    return (
        "<p>The characters read each word with a speech engine. Most words come out right, "
        "but some need help. The <b>pronunciation</b> box of a spelling list is there for "
        "that: whatever you type in it is what the character <i>says</i>, while the players "
        "must still type the real spelling. Test every change with "
        + b("Test Pronunciation") + " until it sounds right.</p>\n"
        "<h2>Spell it the way it sounds</h2>\n"
        + table(["Word", "Try typing", "Why"], [
            ["knife", "nife", "silent letters"],
            ["colonel", "kernel", "the spelling gives no clue"],
            ["read (past tense)", "red", "the same spelling has two sounds"],
            ["lead (the metal)", "led", "the same spelling has two sounds"],
            ["tear (from your eye)", "teer", "the same spelling has two sounds"],
            ["photograph", "foto graf", "split a long word into parts"],
        ])
        + "<h2>More ideas</h2>\n"
        "<ul>\n"
        "<li><b>Split long words</b> into syllables with spaces or hyphens: "
        "<i>hip-po-pot-a-mus</i>. The character then says each part clearly.</li>\n"
        "<li><b>Stress a syllable</b> by spelling it more strongly, for example doubling a "
        "vowel, then test again.</li>\n"
        "<li><b>Write numbers and short forms out in words</b>: <i>doctor</i> for "
        "<i>Dr</i>, <i>second</i> for <i>2nd</i>, <i>Mister</i> for <i>Mr</i>.</li>\n"
        "<li><b>Words that sound alike</b> (there, their, they're; to, too, two) cannot be "
        "told apart by sound. Always add a sentence that shows which one you mean: <i>Put "
        "the book over there.</i></li>\n"
        "<li><b>Single letters</b>: a word like <i>a</i> may be read as the letter. Give it a "
        "sentence, or type <i>uh</i> as the pronunciation.</li>\n"
        "<li>When you make a new list, the pronunciation box is changed to small letters; "
        "that does not change how it is spoken.</li>\n"
        "<li>Do not use the underscore ( _ ) anywhere: the game keeps the parts of each word "
        "apart with it.</li>\n"
        "</ul>\n"
        + tip("Listen with the volume the players will use. You can also change how fast and "
              "how loudly the characters speak with " + b("Change Character Properties")
              + " on the "
              + link("Settings1.htm", "Settings") + " screen.")
    )


@page("Edit a Spelling List.htm",
      "Add, correct or remove words of a spelling list you have already saved.",
      ["Add a New Spelling List.htm", "Tips on Pronunciation.htm",
       "Adding, Editing and Deleting Lists.htm"])
def _():
    return (
        "<p>Open this screen with " + b("Edit Spelling List") + ", then choose the list and "
        "click " + b("Next") + ". The words of the list are shown at the bottom of the "
        "screen, with the way each one is said and its sentence. Every change is saved in "
        "the list straight away.</p>\n"
        "<h2>Add Word</h2>\n"
        "<ol>\n"
        "<li>Enter the spelling for the word.</li>\n"
        "<li>Click " + b("Test Pronunciation") + " to hear it.</li>\n"
        "<li>Optional: enter a different pronunciation and test it till you are satisfied.</li>\n"
        "<li>Optional: enter a sentence containing the word.</li>\n"
        "<li>Click " + b("Add to List") + ". The word is added to the end of the list.</li>\n"
        "</ol>\n"
        "<p>On this screen the spelling is kept exactly as you type it, capital letters "
        "included, and players must type it the same way. A list holds at most 32,767 "
        "words.</p>\n"
        "<h2>Edit Word</h2>\n"
        "<ol>\n"
        "<li>Double-click the word in the list that you want to change.</li>\n"
        "<li>Correct the spelling if necessary.</li>\n"
        "<li>Correct the pronunciation if necessary (and test it).</li>\n"
        "<li>Correct the sentence if necessary.</li>\n"
        "<li>Click " + b("Save Changes") + ". If no word was double-clicked, the game asks "
        "you to double-click one first.</li>\n"
        "</ol>\n"
        "<h2>Delete Word</h2>\n"
        "<ol>\n"
        "<li>Click the word in the list that you want to remove.</li>\n"
        "<li>Click " + b("Delete") + " and answer Yes.</li>\n"
        "</ol>\n"
        + tip("If you leave with " + b("Back") + " or " + b("Main Menu") + " while a word "
              "you typed is not yet added or saved, the game asks <b>Save Changes?</b> Yes "
              "adds or saves it, No throws it away and Cancel stays on the screen.", "Note")
        + "<p>Spellings, pronunciations and sentences may not contain an underscore ( _ ).</p>\n"
    )


@page("Add a New Quiz.htm",
      "Write multiple-choice questions with four answers each.",
      ["Edit a Quiz.htm", "Adding, Editing and Deleting Lists.htm",
       "Exporting and Importing Lists.htm"])
def _():
    return (
        "<p>Open this screen with " + b("Add Quiz") + " on the Create and Edit Lists screen, "
        "then follow the numbered steps:</p>\n"
        "<ol>\n"
        "<li><b>Enter quiz name.</b> This is the name players choose from.</li>\n"
        "<li><b>Type your Question here.</b> The character reads it aloud, so write it the "
        "way you would say it.</li>\n"
        "<li><b>Enter 4 different answers including the correct answer</b>, one in each of "
        "the boxes 1 to 4.</li>\n"
        "<li><b>Type the number of the correct answer</b>: 1, 2, 3 or 4.</li>\n"
        "<li>Click " + b("Add to Quiz") + ". The question appears in the list below and the "
        "boxes are emptied.</li>\n"
        "<li>Repeat steps 2 to 5 for each quiz question.</li>\n"
        "<li>Click " + b("Save Quiz") + ". The game says <b>Your quiz has been saved.</b></li>\n"
        "</ol>\n"
        "<p>If something is missing, one message lists everything that needs fixing before "
        "the question can be added. A quiz holds at most 32,767 questions.</p>\n"
        "<h2>Good questions</h2>\n"
        "<ul>\n"
        "<li>Keep questions short: they are read aloud and shown in a word balloon.</li>\n"
        "<li>Move the right answer around: do not always make it answer 1.</li>\n"
        "<li>Make the wrong answers believable, so players have to think.</li>\n"
        "<li>Each question is one line: pressing Enter in the question box does not start a "
        "new line.</li>\n"
        "<li>Questions and answers may not contain an underscore ( _ ).</li>\n"
        "</ul>\n"
        "<h2>Removing a question</h2>\n"
        "<p>Click the question in the list, then click " + b("Delete Question")
        + " and answer Yes. Then save the quiz again.</p>\n"
        "<h2>Saving</h2>\n"
        "<ul>\n"
        "<li>A quiz needs a name, and the name may not contain \\ / ~ or *.</li>\n"
        "<li>If a quiz with that name already exists, the game asks whether to overwrite "
        "it.</li>\n"
        "<li>" + b("Back") + " and " + b("Main Menu") + " ask <b>Save list?</b> when you have "
        "added or deleted questions without saving: Yes saves, No leaves without saving and "
        "Cancel stays on the screen.</li>\n"
        "</ul>\n"
        + tip("Click " + b("View Demo") + " to watch Genie make a quiz, on an empty screen "
              "(questions not yet saved are offered for saving first). " + b("Exit Demo")
              + " stops the demonstration. Genie's quiz is saved under the name Quiz1, but "
              "never over a quiz of your own with that name.")
    )


@page("Edit a Quiz.htm",
      "Add, correct or remove questions of a quiz you have already saved.",
      ["Add a New Quiz.htm", "Adding, Editing and Deleting Lists.htm"])
def _():
    return (
        "<p>Open this screen with " + b("Edit Quiz") + ", then choose the quiz and click "
        + b("Next") + ". The questions are listed at the bottom, with their four answers and "
        "the number of the correct one. Every change is saved in the quiz straight away.</p>\n"
        "<p>If some lines of the quiz are not whole questions, the game says which ones when "
        "the quiz opens. They are kept as they stand: double-click one to correct it, or "
        "delete it.</p>\n"
        "<h2>Add a Question</h2>\n"
        "<ol>\n"
        "<li>Type your question.</li>\n"
        "<li>Enter 4 different answers including the correct answer.</li>\n"
        "<li>Type the number of the correct answer (1 to 4).</li>\n"
        "<li>Click " + b("Add to Quiz") + ". The question is added to the end of the quiz.</li>\n"
        "</ol>\n"
        "<h2>Edit a Question</h2>\n"
        "<ol>\n"
        "<li>Double-click the question in the list you want to edit.</li>\n"
        "<li>Correct the question if necessary.</li>\n"
        "<li>Correct the answers if necessary.</li>\n"
        "<li>Change the number of the correct answer if necessary.</li>\n"
        "<li>Click " + b("Save Changes") + ". If no question was double-clicked, the game "
        "asks you to double-click one first.</li>\n"
        "</ol>\n"
        "<h2>Delete a Question</h2>\n"
        "<ol>\n"
        "<li>Click the question in the list you want to delete.</li>\n"
        "<li>Click " + b("Delete Question") + " and answer Yes.</li>\n"
        "</ol>\n"
        + tip("Leaving with " + b("Back") + " or " + b("Main Menu") + " while a question you "
              "typed is not added or saved asks <b>Save Changes?</b> Yes adds or saves it, No "
              "throws it away and Cancel stays on the screen.", "Note")
        + "<p>Questions and answers may not contain an underscore ( _ ). A quiz holds at "
        "most 32,767 questions.</p>\n"
    )


MATH_SIGNS = table(["Type", "Means", "Example", "Answer"], [
    ["+", "add", "5+6", "11"],
    ["-", "take away", "12-5", "7"],
    ["*", "multiply", "6*7", "42"],
    ["/", "divide", "20/8", "2.5"],
    ["|", "fraction bar", "1|2+1|4", "3 over 4"],
    ["%", "per cent (only as 20%*50 or 50*20%)", "20%*50", "10"],
    ["( )", "brackets: worked out first", "(2+3)*4", "20"],
    [".", "decimal point", "1.5*4", "6"],
    ["E", "to the power of", "2E3", "8"],
])


@page("Add a New Math Quiz.htm",
      "Type the sums; the game works out the answers and the words the characters say.",
      ["Edit a Math Quiz.htm", "Adding, Editing and Deleting Lists.htm"])
def _():
    return (
        "<p>Open this screen with " + b("Add Math List") + " on the Create and Edit Lists "
        "screen. You only type the questions: the game works out every answer itself, and "
        "how the characters will read the question aloud.</p>\n"
        "<ol>\n"
        "<li><b>Enter quiz name.</b></li>\n"
        "<li><b>Type your question</b> in math format, for example <i>5 + 6</i>, or click "
        "the calculator buttons. Click " + b("Check Answer") + " to see the answer the game "
        "works out.</li>\n"
        "<li>Click " + b("Add to Quiz") + " (or press Enter). The question, its answer and its "
        "words appear in the list below.</li>\n"
        "<li>Repeat steps 2 to 3 for each question.</li>\n"
        "<li>Click " + b("Save Quiz") + ". The game says <b>Your quiz has been saved.</b></li>\n"
        "</ol>\n"
        "<p>The calculator buttons add their sign to the end of the question: " + b("Fraction")
        + " types the fraction bar | and " + b("Dec point") + " a decimal point. A quiz holds "
        "at most 32,767 questions.</p>\n"
        "<h2>Writing questions</h2>\n"
        + MATH_SIGNS
        + "<ul>\n"
        "<li>Spaces do not matter: <i>5 + 6</i> and <i>5+6</i> are the same.</li>\n"
        "<li>Brackets are worked out first, then powers, then division, then "
        "multiplication, then adding and taking away. When in doubt, use brackets.</li>\n"
        "<li>A number next to a bracket is multiplied: <i>2(3+4)</i> is 14.</li>\n"
        "<li><b>Fractions:</b> a question written with the fraction bar | and no decimal "
        "point gets its answer as a fraction in its simplest form: <i>5|2</i> gives "
        "<i>2 and 1 over 2</i>, <i>12|8</i> gives <i>1 and 1 over 2</i>. Players type it into "
        "the fraction boxes.</li>\n"
        "<li>Decimal answers have at most four decimal places: <i>1/3</i> gives .3333, and "
        "players must type those four decimals (.3333 or 0.3333). Choose questions whose "
        "answers are short.</li>\n"
        "</ul>\n"
        "<h2>When the game cannot work out a question</h2>\n"
        "<p>Check Answer and Add to Quiz explain what is wrong, for example:</p>\n"
        "<ul>\n"
        "<li><i>There is a problem with your use of brackets.</i> Every ( needs its ).</li>\n"
        "<li><i>There is a problem with the way you have placed the operators.</i> Two signs "
        "stand together, as in <i>5+*2</i>.</li>\n"
        "<li><i>The only characters allowed in the question are numbers and the following "
        "signs.</i> Letters and other signs cannot be used (except E for powers).</li>\n"
        "<li><i>There is a problem with your use of the % sign.</i> Write per cent as "
        "<i>20%*50</i>.</li>\n"
        "<li><i>The numbers in your question are too long.</i> Use smaller numbers.</li>\n"
        "<li><i>Your question seems to have a problem.</i> Something else is wrong, for "
        "example a number with two decimal points or a sign with no number after it.</li>\n"
        "</ul>\n"
        "<h2>Removing and saving</h2>\n"
        "<p>To remove a question, click it in the list, then click " + b("Delete Question")
        + " and answer Yes, then save the quiz again. A quiz needs a name, and the name may "
        "not contain \\ ~ / &gt; &lt; . * or ?. If a quiz with that name already exists, the "
        "game asks whether to overwrite it. " + b("Back") + " and " + b("Main Menu") + " ask "
        "<b>Save list?</b> when you have added or deleted questions without saving: Yes "
        "saves, No leaves without saving and Cancel stays on the screen.</p>\n"
        + tip("Click " + b("View Demo") + " to watch Genie make a math quiz, on an empty "
              "screen (questions not yet saved are offered for saving first). "
              + b("Exit Demo") + " stops the demonstration. Genie's quiz is saved under the "
              "name Quiz1, but never over a math quiz of your own with that name.")
    )


@page("Edit a Math Quiz.htm",
      "Add, correct or remove questions of a math quiz you have already saved.",
      ["Add a New Math Quiz.htm", "Adding, Editing and Deleting Lists.htm"])
def _():
    return (
        "<p>Open this screen with " + b("Edit Math List") + ", then choose the quiz and click "
        + b("Next") + ". The questions are listed with their answers and their words. Every "
        "change is saved in the quiz straight away.</p>\n"
        "<p>If some lines of the quiz are not whole questions, the game says which ones when "
        "the quiz opens. They are kept as they stand: double-click one to correct it, or "
        "delete it.</p>\n"
        "<h2>Add a Question</h2>\n"
        "<ol>\n"
        "<li>Enter your question, for example <i>3|4 + 1|8</i>.</li>\n"
        "<li>Click " + b("Check Answer") + " to see the answer the game works out.</li>\n"
        "<li>Click " + b("Add to Quiz") + ". The question is added to the end of the quiz.</li>\n"
        "</ol>\n"
        "<h2>Edit a Question</h2>\n"
        "<ol>\n"
        "<li>Double-click the question in the list you want to edit.</li>\n"
        "<li>Correct the question if necessary and click " + b("Check Answer") + ".</li>\n"
        "<li>Click " + b("Save Changes") + ". The answer and the words are worked out "
        "again. If no question was double-clicked, the game asks you to double-click one "
        "first.</li>\n"
        "</ol>\n"
        "<h2>Delete a Question</h2>\n"
        "<ol>\n"
        "<li>Click the question in the list you want to delete.</li>\n"
        "<li>Click " + b("Delete Question") + " and answer Yes.</li>\n"
        "</ol>\n"
        "<h2>The calculator buttons</h2>\n"
        "<p>After you double-click a question, the calculator buttons type into its box under "
        "<b>Edit a Question</b>, until you save it or click another row; otherwise they type "
        "into the box under <b>Add a Question</b>. They always add to the end of the "
        "question.</p>\n"
        "<p>The signs you can use are explained on " + link("Add a New Math Quiz.htm") + ".</p>\n"
        + tip("Leaving with " + b("Back") + " or " + b("Main Menu") + " while a question you "
              "typed is not added or saved asks <b>Save Changes?</b> Yes adds or saves it, No "
              "throws it away and Cancel stays on the screen.", "Note")
    )


LESSON_ROWS = table(["Button", "Row", "What happens in the lesson"], [
    [b("Add as Speech"), "Speech", "Merlin says the text, one sentence at a time."],
    [b("Add as Spoken Fact"), "Spoken Fact", "The fact appears in the fact box on the left "
     "and Merlin reads it out."],
    [b("Add as Unspoken Fact"), "Unspoken Fact", "The fact appears in the fact box without "
     "being read."],
    [b("Add as Reference"), "Reference", "A book or web site to look up is added to the "
     "strip at the bottom of the screen."],
    ["Add action: " + b("Add to List"), "Action", "Merlin acts: he waves, thinks, reads, "
     "does magic and much more. Choose the action in the list; " + b("Preview")
     + " shows it first."],
    ["Add website: " + b("Add to List"), "Web", "A web page opens in its own window. An "
     "address typed without http:// or https:// gets http:// in front; any other kind of "
     "address is not opened, and the lesson says so and goes on."],
    [b("Add Picture/Doc"), "Picture or Document", "Shows a picture (such as bmp, gif or "
     "jpg) in a frame, or a document (txt, text or rtf) in a large pane."],
    [b("Clear Picture/Doc"), "Clear Picture/Doc", "Takes the picture or document away."],
    [b("Add Background"), "Background", "Fills the screen behind everything with a "
     "picture."],
    [b("Clear Background"), "Clear Background", "Takes the background away."],
    [b("Add Video/Audio"), "Video/Audio", "Plays a video or sound file (such as mpg, avi, "
     "wav or mp3). Speech, facts and actions go on while it plays; pictures, documents, "
     "backgrounds, web pages, pauses, the fact summary, the quiz and the next video wait "
     "until it has ended."],
    [b("Clear Fact"), "Clear Fact", "Empties the fact box. The fact is still kept for the "
     "summary."],
    [b("Add Fact Summary"), "Fact Summary", "Merlin goes over all the facts of the lesson "
     "again."],
    [b("Add Pause"), "Pause", "If a web page is open, the lesson waits until the player "
     "clicks " + b("Continue") + "."],
])


@page("Add a New Lesson.htm",
      "Put together a lesson that Merlin presents: speech, actions, facts, pictures, "
      "videos and web pages.",
      ["Edit a Lesson.htm", "Adding, Editing and Deleting Lists.htm",
       "Exporting and Importing Lists.htm"])
def _():
    return (
        "<p>Open this screen with " + b("Add Lesson") + " on the Create and Edit Lists "
        "screen. A lesson is a list of <b>rows</b>; Merlin performs them from the top to the "
        "bottom.</p>\n"
        "<ol>\n"
        "<li><b>Enter lesson name.</b></li>\n"
        "<li><b>Add speech, actions, pictures and videos in the order you want them to "
        "appear.</b> Type text in the big box and click one of the Add as ... buttons, choose "
        "an action, type a web address, or use the buttons under <b>Other</b>.</li>\n"
        "<li><b>Optional - select a quiz to play at the end of the lesson.</b></li>\n"
        "<li>Click " + b("Save Lesson") + ". The game says <b>Your lesson has been "
        "saved.</b></li>\n"
        "</ol>\n"
        "<h2>The kinds of rows</h2>\n"
        + LESSON_ROWS
        + "<p>A new row goes in just below the row that is selected in the list; with no row "
        "selected it goes to the top. After each new row the last row of the list is "
        "selected, so the next one goes to the end unless you click another row first. With "
        "several rows selected nothing is added: the game asks you to select a single row. "
        "Text, web addresses and the names of the files you choose may not contain the ~ "
        "character.</p>\n"
        "<h2>Changing rows</h2>\n"
        "<ul>\n"
        "<li><b>Edit a row:</b> double-click it. Speech, facts, references, actions and web "
        "addresses open in the <b>Edit Lesson</b> box; click " + b("OK") + " to keep the "
        "change or " + b("Cancel") + ". For text you can also change the kind of row there: "
        "<b>Speech</b>, <b>Spoken Fact</b>, <b>Unspoken Fact</b> or <b>Reference</b>. For a "
        "picture, document, background or video you choose a new file. Clear rows, "
        "summaries and pauses cannot be edited: delete them and add new ones.</li>\n"
        "<li><b>Delete a row:</b> click it, then click " + b("Delete Row") + " and answer "
        "Yes. Only one row can be deleted at a time.</li>\n"
        "<li><b>Move a row:</b> click it with the right mouse button and choose "
        "<b>Cut</b>; then right-click the row it should follow and choose <b>Paste</b>. A "
        "row you have cut is not part of the lesson until you paste it: if you save before "
        "that, it is left out.</li>\n"
        "<li><b>Bookmarks:</b> click a row, then right-click and choose <b>BookMark</b>: the "
        "selected row is marked in red, so you can find it again. Choosing <b>BookMark</b> "
        "again on a marked row takes its mark away, and <b>Clear All BookMarks</b> removes "
        "every mark. Bookmarks are only on the screen: they are not saved with the "
        "lesson.</li>\n"
        "</ul>\n"
        "<h2>Trying it out</h2>\n"
        "<p>To watch part of the lesson, click its first row, hold the Shift key down and "
        "click its last row (or click a single row), then click " + b("Preview Section")
        + ". The lesson is saved first (it needs a name and at least one row), then Merlin "
        "plays just those rows. If the selected rows are not all next to each other, only "
        "the first run of them is played, and the game says so. " + b("Close") + " on the "
        "lesson screen brings you back here.</p>\n"
        "<h2>A quiz at the end</h2>\n"
        "<p>Click " + b("Select Quiz") + ", choose " + b("Multiple Choice Quiz") + ", "
        + b("Spelling List") + " or " + b("Math Quiz") + ", then click the name of the quiz "
        "and click " + b("Next") + " (or double-click the name). Its name appears beside "
        "<b>Selected Quiz:</b>. After the last row, Merlin announces the quiz and the players "
        "choose the number of players, type their names and play it. A quiz whose name "
        "contains the ~ character cannot be chosen.</p>\n"
        "<h2>Saving</h2>\n"
        "<p>" + b("Save Lesson") + " saves the rows and copies every picture, document, "
        "background and video into the lesson's own folder, so the lesson keeps working "
        "even if the original files are moved. A lesson needs a name and at least one row. "
        "The name may not contain \\ ~ / &gt; &lt; . ? or *; if a lesson with that name "
        "already exists, the game asks whether to overwrite it. After the first save the "
        "lesson's name cannot be changed. " + b("Back") + " and " + b("Main Menu") + " ask "
        "<b>Save list?</b> when there are unsaved changes: Yes saves, No leaves without "
        "saving and Cancel stays on the screen.</p>\n"
        + tip("Click " + b("View Demo") + " and Genie builds a whole lesson in front of you, "
              "explaining each button as he goes. The demonstration takes about 15 minutes.")
        + "<p>The demonstration starts on an empty screen: a lesson not yet saved is offered "
        "for saving first. While it runs the button reads " + b("Exit Demo") + "; click it to "
        "stop and get the empty screen back (once Genie has finished the lesson and says "
        "goodbye, it runs to its end). The lesson Genie makes is not saved.</p>\n"
    )


@page("Edit a Lesson.htm",
      "Change the rows or the closing quiz of a lesson you have already saved.",
      ["Add a New Lesson.htm", "Adding, Editing and Deleting Lists.htm"])
def _():
    return (
        "<p>Open this screen with " + b("Edit Lesson") + ", then choose the lesson and click "
        + b("Next") + ". The rows of the lesson are listed in the middle of the screen. What "
        "each kind of row does is explained on " + link("Add a New Lesson.htm") + ". Nothing "
        "is written to the lesson until you click " + b("Save") + " (or " + b("Preview")
        + ", which saves first).</p>\n"
        "<h2>Add a Row</h2>\n"
        "<p>Type text and click an Add as ... button, choose an action and click "
        + b("Add to List") + ", type a web address and click " + b("Add to List")
        + ", or use the buttons under <b>Other</b> (on this screen the button that takes a "
        "picture or document away reads " + b("Clear Picture") + "). The new row goes just "
        "below the selected row, or at the top when no row is selected; after each new row "
        "the last row is selected.</p>\n"
        "<h2>Edit a Row</h2>\n"
        "<p>Double click on the row you want to edit: text, actions and web addresses open in "
        "the <b>Edit Lesson</b> box, and for a picture, document, background or video you "
        "choose a new file. Right-click a row for <b>Cut</b> and <b>Paste</b> (the cut row "
        "goes below the row you right-click to paste; save only after pasting, or the cut "
        "row is left out), <b>BookMark</b> (marks the selected row in red, or takes its mark "
        "away; marks are not saved) and <b>Clear All BookMarks</b>.</p>\n"
        "<h2>Delete a Row</h2>\n"
        "<ol>\n"
        "<li>Click on the row you want to delete.</li>\n"
        "<li>Click " + b("Delete") + " and answer Yes.</li>\n"
        "</ol>\n"
        "<h2>Preview Section</h2>\n"
        "<ol>\n"
        "<li>Click the first row you want to preview, hold the Shift key down and click the "
        "last row.</li>\n"
        "<li>Click " + b("Preview") + ". The lesson is saved, then Merlin plays those "
        "rows. " + b("Close") + " on the lesson screen brings you back here.</li>\n"
        "</ol>\n"
        "<h2>Quiz to play at end of lesson</h2>\n"
        "<p>Click " + b("Select Quiz") + " to choose a different quiz: pick " + b("Multiple "
        "Choice Quiz") + ", " + b("Spelling List") + " or " + b("Math Quiz") + ", then click "
        "the name of the quiz and click " + b("Next") + ".</p>\n"
        "<h2>Saving</h2>\n"
        "<p>Click " + b("Save") + ": the game says <b>Your changes have been saved.</b> A "
        "lesson needs at least one row. New pictures, documents and videos are copied into "
        "the lesson's folder, but a file whose name is already there is not copied again: to "
        "use a changed file, give it a new name. If you leave with " + b("Back") + " or "
        + b("Main Menu") + " after changing the lesson, it asks <b>Save Changes?</b> Yes "
        "saves, No leaves without saving and Cancel stays on the screen.</p>\n"
    )


@page("Exporting and Importing Lists.htm",
      "Copy lists and lessons to a USB stick or another folder, and bring them back.",
      ["Adding, Editing and Deleting Lists.htm", "Settings1.htm"])
def _():
    return (
        "<p>Exporting copies a list from the game to any folder you choose, for example a "
        "USB stick. Importing copies a list from any folder into the game. This is how "
        "teachers share lists, and how you keep a spare copy.</p>\n"
        "<h2>Exporting</h2>\n"
        "<ol>\n"
        "<li>On the Create and Edit Lists screen click the Export button of the kind of "
        "list, for example " + b("Export Spelling List") + ".</li>\n"
        "<li>Click the list you want to export. Its name appears in <b>Save as:</b>; you "
        "may change it.</li>\n"
        "<li>Under <b>Export To:</b> choose the place and the folder to copy it into. The "
        "box at the top offers your home folder, the whole computer and every memory stick "
        "or disk that is plugged in; double-click a folder to open it, or one of the folders "
        "above it to go back up.</li>\n"
        "<li>Click " + b("Export") + ". The game says <b>Export Successful</b>, and the "
        "copy appears in the list of files under the folders.</li>\n"
        "</ol>\n"
        "<h2>Importing</h2>\n"
        "<ol>\n"
        "<li>Click the Import button of the kind of list, for example "
        + b("Import Quiz") + ".</li>\n"
        "<li>Choose the place and the folder that hold the list (double-click a folder to "
        "open it), and click the list.</li>\n"
        "<li>Check the name under <b>Save as:</b>. This is the name the list will have in "
        "the game.</li>\n"
        "<li>Click " + b("Import") + ". The game says <b>Import Successful</b>.</li>\n"
        "</ol>\n"
        "<h2>Good to know</h2>\n"
        "<ul>\n"
        "<li>If a list with the same name is already there, the game asks whether to "
        "overwrite it.</li>\n"
        "<li>A <b>lesson</b> is copied together with its folder of pictures and videos (the "
        "folder named " + f("L") + " followed by the lesson's name). A lesson is never "
        "overwritten: to replace one, delete it first and then import it again.</li>\n"
        "<li>Import a list as the same kind it was exported as: a quiz with "
        + b("Import Quiz") + ", a lesson with " + b("Import Lesson") + ", and so on. The game "
        "does not check what is inside the file.</li>\n"
        "<li>A name cannot contain any of the characters / \\ : * ? \" &lt; &gt; |, and "
        "cannot be . or ..: a list is always saved in the folder you chose.</li>\n"
        "<li>If a copy cannot be finished (a memory stick pulled out, a full disk), the list "
        "that was there before stays as it was, and a lesson that could not be copied whole "
        "is not left behind half-made.</li>\n"
        "<li>The screen stays open after each copy, so you can copy several lists.</li>\n"
        "</ul>\n"
    )


@page("Settings1.htm",
      "Introductions, the password for the list screens, and where the lists are kept.",
      ["Introduction.htm", "Adding, Editing and Deleting Lists.htm"])
def _():
    return (
        "<p>Open this screen with " + b("Settings") + " on the main menu. When a password "
        "has been set, the game asks for it first (<b>Enter Password</b>), so that only the "
        "person who set it can change or remove it. Make your changes, then click "
        + b("Save") + ". The game says <b>Save successful</b>.</p>\n"
        "<h2>Character Introductions</h2>\n"
        "<p>Choose <b>Play introductions</b> to have the characters introduce themselves "
        "when the game starts, or <b>Don't play introductions</b> to go straight to the main "
        "menu. The change takes effect the next time the game starts.</p>\n"
        "<h2 id=\"password\"><a name=\"password\"></a>Password</h2>\n"
        "<p>A password keeps players out of the screens behind " + b("Add or Edit List")
        + ", so lists cannot be changed or deleted by accident. Type the same password in "
        "<b>Password for accessing add / edit list functionality (optional)</b> and in "
        "<b>Repeat password</b>. Capital letters count.</p>\n"
        "<ul>\n"
        "<li>When a password is set, both boxes show <b>****</b>. Leave them as they are to "
        "keep the password.</li>\n"
        "<li>To remove the password, empty both boxes and click " + b("Save") + ".</li>\n"
        "<li>If the two boxes differ, the game asks you to check them and saves nothing.</li>\n"
        "</ul>\n"
        + tip("The password is a simple lock for the classroom or the family computer. The "
              "game never keeps the password itself: the " + f("Set") + " file holds only a "
              "salted hash of it, from which the password cannot be read back. If the "
              "password is forgotten, the person who installed the game can empty the second "
              "line of " + f("Set") + " to remove it.", "Note")
        + "<h2>Network Options</h2>\n"
        "<p>If you wish to you can create and use lists on a networked computer instead of on "
        "the local computer. Then every computer that uses the same network folder sees the "
        "same lists.</p>\n"
        "<ul>\n"
        "<li><b>Use local computer</b> keeps the lists in the game's own folder.</li>\n"
        "<li><b>Use networked computer</b> keeps them in a shared folder. Give the folder in "
        "one of two ways: <b>Option 1</b>, <b>Select a mapped drive</b>: choose the drive in "
        "the box and then the folder in the list under it; or "
        "<b>Option 2</b>, type its network path, which starts with two backslashes, such as "
        "<i>\\\\Server\\sharedDrive\\ServerFile\\</i>, or the folder's own path, such as "
        "<i>/mnt/lists</i>. A network path works when that shared folder is connected "
        "(mounted) on this computer. If you fill in both, the typed path is used.</li>\n"
        "<li>Click " + b("Test") + " to check the folder. Green <b>Test Successful</b> with "
        "the folder's path means the lists can be kept there; red <b>Test failed</b> means "
        "the folder was not found, or that nothing can be saved in it. With no folder chosen "
        "the game says <b>Please choose a folder</b>. " + b("Save") + " runs the same test "
        "first and saves nothing if it fails.</li>\n"
        "<li>When you save, the game makes the folders " + f("Lists") + ", " + f("Lessons")
        + ", " + f("MathList") + " and " + f("QList") + " in the network folder if they are "
        "not there yet.</li>\n"
        "</ul>\n"
        "<p>If the network folder cannot be reached later (the server is off, or the shared "
        "folder is not connected), the screens that list the lists show an error box and "
        "stay empty. Fix the network, or come back here and choose another folder.</p>\n"
        "<h2>Other buttons</h2>\n"
        + table(["Button", "What it does"], [
            [b("Change Character Properties"), "Opens the characters' own settings: whether "
             "they speak aloud, how loudly and how fast, and whether the word balloon is "
             "shown. Where "
             "the game's folder cannot be written to, the choices last until the game is "
             "closed, and the game says so."],
            [b("Help !"), "Opens this page."],
            [b("Back"), "Goes back to the main menu. If you changed something, the game asks "
             "<b>Save changes?</b> first: Yes saves, No leaves without saving and Cancel "
             "stays on the screen."],
        ])
    )


# ---------------------------------------------------------------------------------------

def ascii_only(text, name):
    """Any character outside ASCII becomes a numeric entity."""
    out = []
    for ch in text:
        out.append(ch if ord(ch) < 128 else "&#%d;" % ord(ch))
    result = "".join(out)
    if "<script" in result.lower():
        sys.exit("%s: no scripts in help pages" % name)
    return result


def main():
    os.makedirs(OUT, exist_ok=True)
    missing = set(TITLES) - set(PAGES)
    if missing:
        sys.exit("pages without a body: %s" % ", ".join(sorted(missing)))
    with open(os.path.join(OUT, "help.css"), "w", newline="\r\n") as fp:
        fp.write(STYLE)
    for name, (lead, body, related) in PAGES.items():
        seealso = " | ".join(link(r) for r in related)
        text = PAGE.format(title=html.escape(TITLES[name]), lead=lead, body=body,
                           seealso=seealso)
        for target in re.findall(r'href="([^"#]+)', text):
            if target != "help.css" and target not in TITLES:
                sys.exit("%s links to an unknown page %s" % (name, target))
        with open(os.path.join(OUT, name), "w", newline="\r\n") as fp:
            fp.write(ascii_only(text, name))
        print("wrote", name)


if __name__ == "__main__":
    main()
