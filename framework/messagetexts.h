/*
 * Holds the operator-facing messages of the libraries without dialogs as constexpr MessageText
 * records, each a string-table number with a base text and, for some, a handheld text. kAll
 * gathers them so that WithMessageTexts can merge them into a program's own string table at
 * compile time, sorted by number. Text then reads a message at run time, preferring the installed
 * table and falling back to the texts written here. A message reaches the tables only through
 * kAll, so a new message must be added both as a constant and to that list.
 */
#pragma once
// Messages the libraries without dialogs build for the operator, each with
// its number in every program's string table, so that a language build shows
// them in its language. The text is the base tables' own.

#include "framework/resource.h"

#include <QString>
#include <algorithm>
#include <array>

namespace vm::msg {

// A constexpr aggregate, so the constants below and the tables built from them are made at compile
// time.
struct MessageText {
    // The message's number in the string table. It shares the number space with a program's own
    // entries, so an id used there as well gives two entries of that number.
    int id;
    const char* text;               // UTF-8; the desktop's
    // Null leaves the handheld with the base text; both WithMessageTexts and Text test this field
    // before using it.
    const char* handheld = nullptr; // the handheld's, where it has its own
};

// Transmission failures: what happened, then what it means.
inline constexpr MessageText kLinkLostAfter{3001, "The connection to the machine on %1 was lost after %2 of %3 bytes."};
// The %1 to %3 places fill in the order the sentence names them: the port, the bytes taken, then
// the bytes of the whole job.
inline constexpr MessageText kLinkStoppedAfter{3002, "The machine on %1 stopped taking data after %2 of %3 bytes."};
// Only two places, the port and the job's byte count, since nothing went out.
inline constexpr MessageText kLinkLostBefore{
    3003, "The connection to the machine on %1 was lost before any of %2 bytes went out."};
inline constexpr MessageText kLinkTookNone{3004, "The machine on %1 took none of %2 bytes."};
inline constexpr MessageText kLinkPartSent{
    3005, "The machine may hold part of the job. Check the machine and the blank before cutting again."};
inline constexpr MessageText kLinkNothingSent{
    3006, "Nothing reached the machine. Check that it is on and connected, then send the job again."};

// %1 and %2 are the lowest and highest lengths accepted, in millimetres.
inline constexpr MessageText kLengthRange{3007, "Enter a number from %1 to %2 mm."};
// %1 is the value the machine reported; %2, after a blank line, is a further text the caller sets
// in.
inline constexpr MessageText kMachineValue{3008, "The machine reported %1 here, which cannot be sent back to it.\n\n%2"};

// Some texts break lines with \r\n and others with \n; each break stays as written.
inline constexpr MessageText kNoCuts{
    3009, "This key has no cuts, so there is nothing to cut.\r\nAdd its cuts in the key editor first."};
// The text is split over two adjacent literals only for line length; the compiler joins them into
// one string.
inline constexpr MessageText kNoCutterPath{
    3010, "No cutter path can be made for this key with the chosen cutter and pass step.\r\nNothing was sent to the "
          "machine."};

// Carries no detail; 3012 and 3013 tell a silent machine apart from an answer that is not a
// bitting.
inline constexpr MessageText kDecodeFailed{3011, "The key could not be read."};
inline constexpr MessageText kDecodeNoAnswer{
    3012, "The machine did not answer. Check that it is on, connected and holds the key as shown, then decode again."};
inline constexpr MessageText kDecodeNotABitting{
    3013, "The machine answered, but its answer is not a bitting. Check that the key is clamped as shown, then "
          "decode again."};

// %1 names the key and %2 its depth label.
inline constexpr MessageText kUnsafeKeyLabel{
    3014, "The key %1 has the depth label %2, which the machine's commands cannot carry.\r\nNothing is sent or "
          "written for this key. Give the depth a letter or a digit in the key editor (step 3)."};
inline constexpr MessageText kPasswordNotHashed{3015, "The key's password could not be hashed."};
// Here %1 is the label and %2 the depth it belongs to.
inline constexpr MessageText kUnsafeTypedLabel{
    3016, "The label %1 of depth %2 cannot be used: the machine's commands use it or cannot carry it.\r\nUse a "
          "letter or a digit."};
// As in 3019 and 3021, the file's name comes first and the second line states that the file was
// left unchanged.
inline constexpr MessageText kNotAGroupsFile{
    3017, "%1 is not a list of interchangeable keys this program can read.\r\nThe file is left as it is."};
// The file's name sits inside quotation marks, which are escaped in the literal.
inline constexpr MessageText kBookEndedEarly{3018, "An unexpected end of file was met in \"%1\"."};
inline constexpr MessageText kNotABook{
    3019, "%1 is not a customer book this program can read.\r\nThe file is left as it is."};
// %1 is the code page and %2 the text it cannot hold.
inline constexpr MessageText kTableCannotHold{
    3020, "The table's code page (%1) cannot hold %2.\r\nChange the text and try again."};
inline constexpr MessageText kNotATable{3021, "%1 is not a table this program can read.\r\nThe file is left as it is."};
inline constexpr MessageText kUnsafeName{
    3022, "The name %1 holds %2, which the machine's commands cannot carry.\r\nNothing was sent."};
// In this message and the next, %1 is the file or folder that was accessed.
inline constexpr MessageText kAccessDenied{3023, "Access to %1 was denied."};
inline constexpr MessageText kAccessFailed{3024, "An unexpected error occurred while accessing %1."};

// The key database's commands on files and folders.
inline constexpr MessageText kBadName{3025, "The name is not valid."};
inline constexpr MessageText kNotDeleted{3026, "%1 could not be deleted."};
inline constexpr MessageText kNotCreated{3027, "%1 could not be created."};
// %1 is the file, and %2 is the reason on a line of its own.
inline constexpr MessageText kNotSaved{3028, "%1 could not be saved:\n%2"};
// %1 is the existing file's name.
inline constexpr MessageText kReplaceExisting{3029, "%1 already exists.\nDo you want to replace it?"};
inline constexpr MessageText kReadingKeyFiles{3030, "Reading key files: %1"};

// A cutter that cannot cut the key within its walls: the cutter, the key,
// the narrowest place (a cut's side and number), and a cutter that fits.
inline constexpr MessageText kCutterTooLarge{
    3201, "The %1 mm cutter cannot cut the key %2 within its walls; the narrowest place is at cut %3.\r\nChoose the "
          "%4 mm cutter, the largest that fits. Nothing was sent."};
// Shares its first sentence with kCutterTooLarge but has no %4, since no cutter fits.
inline constexpr MessageText kNoCutterFits{
    3202, "The %1 mm cutter cannot cut the key %2 within its walls; the narrowest place is at cut %3.\r\nNone of the "
          "cutters offered fits this bitting: check the bitting. Nothing was sent."};

// A depth number typed for a cut of the fine adjustment.
inline constexpr MessageText kDepthNumberRange{3251, "Enter a depth number from %1 to %2."};

// A key whose numbers no key can have (the key check): the frame names the
// key and one field.
inline constexpr MessageText kImpossibleKeyNumber{
    3241, "The key %1 holds a number no key can have: %2.\r\nCorrect it in the key editor; nothing is cut or sent "
          "with this key."};
// Each entry from 3242 to 3249 is a field that fills %2 of kImpossibleKeyNumber; its own places
// hold that field's numbers.
inline constexpr MessageText kKeyFieldType{3242, "key type %1"};
inline constexpr MessageText kKeyFieldBladeWidth{3243, "key width %1 mm"};
inline constexpr MessageText kKeyFieldNoDepths{3244, "%1 cuts, but no depths"};
// Three places: the depth's number, its side, and its value in millimetres.
inline constexpr MessageText kKeyFieldDepth{3245, "depth %1 of side %2, %3 mm"};
inline constexpr MessageText kKeyFieldCutWidth{3246, "width of cut %1, %2 mm"};
inline constexpr MessageText kKeyFieldCutPosition{3247, "position of cut %1, %2 mm"};
// %1 and %2 are the two cuts, and %3 is the place they share.
inline constexpr MessageText kKeyFieldSamePlace{3248, "cuts %1 and %2 both at %3 mm"};
// Four places: a cut and its position, then cut %3, which it should lie beyond, and that cut's
// position.
inline constexpr MessageText kKeyFieldCutOrder{3249, "cut %1 at %2 mm, not nearer the tip than cut %3 at %4 mm"};
// Not a key-check field but a whole message of its own, with %1 the key.
inline constexpr MessageText kPositionsNotEntered{
    3250, "The cut positions of the key %1 have not been entered yet.\r\nEnter them in the key editor; nothing is "
          "cut or sent before."};

// The buttons of wizards and property sheets.
inline constexpr MessageText kWizardBack{3031, "< Back"};
// Plain captions with no places; the < and > marks are part of the Back and Next texts.
inline constexpr MessageText kWizardNext{3032, "Next >"};
inline constexpr MessageText kWizardFinish{3033, "Finish"};
inline constexpr MessageText kButtonCancel{3034, "Cancel"};
inline constexpr MessageText kButtonOk{3035, "OK"};

// The cut options' lists; only the index is stored.
inline constexpr MessageText kSingleCut{3036, "Single Cut"};
// The digit and point that open each speed caption are part of the text, not added by code.
inline constexpr MessageText kSpeedLow{3037, "1.Low"};
inline constexpr MessageText kSpeedNormal{3038, "2.Normal"};
inline constexpr MessageText kSpeedHigh{3039, "3.High"};
inline constexpr MessageText kSpeedHighest{3040, "4.Highest"};
inline constexpr MessageText kShowOption{3041, "Show Option"};
inline constexpr MessageText kEditPresets{3042, "Edit..."};
// 3107 sits among the 3036 to 3044 run here; the sort in WithMessageTexts makes the order of
// numbers in this file irrelevant.
inline constexpr MessageText kInputDetail{3107, "Input detail"};
inline constexpr MessageText kSteel{3043, "1.Steel"};
inline constexpr MessageText kBrass{3044, "2.Brass"};

// The wait window in block mode.
inline constexpr MessageText kBytesSent{3045, "%1 of %2 bytes sent"};
// Begins with a comma and a space, so it reads on directly after kBytesSent.
inline constexpr MessageText kNextIn{3046, ", next in %1 s"};

inline constexpr MessageText kEnterNumber{3047, "Enter a number."};
inline constexpr MessageText kEnterInteger{3048, "Enter an integer."};
// %1 is the program folder's path, set between blank-line breaks.
inline constexpr MessageText kPresetsCannotBeMade{
    3049, "\"mat.ini\" cannot be created, because the program folder is not writable:\n%1\n\nAsk the administrator to "
          "create the file there or to let you write to the folder."};
// %1 is the path of the file that cannot be written.
inline constexpr MessageText kPresetsReadOnly{
    3050, "\"mat.ini\" is not writable:\n%1\n\nThe editor opens it, but changes cannot be saved there."};
inline constexpr MessageText kOpenFailed{3051, "Failed to open document."};
inline constexpr MessageText kNotAvailable{3052, "This function is not available yet."};
// %1 is the file's name.
inline constexpr MessageText kNoExtension{3054, "%1 has no extension."};
// The file dialog's two labels; PrepareFileDialog puts them on the handheld's dialog.
inline constexpr MessageText kFileName{3055, "Name:"};
inline constexpr MessageText kFileType{3056, "Type:"};

// The key types' names in the key trees' information lines.
inline constexpr MessageText kTypeFlatDouble{3057, "Flat(Dbl)"};
inline constexpr MessageText kTypeFlatSingle{3058, "Flat(Sgl)"};
inline constexpr MessageText kTypeLaserInside{3059, "Laser(Inside Dbl)"};
inline constexpr MessageText kTypeLaserSingle{3060, "Laser(Sgl)"};
inline constexpr MessageText kTypeLaserOutside{3061, "Laser(Outside)"};
inline constexpr MessageText kTypeLaserRoute{3062, "Laser(Inside Sgl)"};
inline constexpr MessageText kTypeDimple{3063, "Dimple"};
inline constexpr MessageText kTypeTubular{3064, "Tubular"};
// The name for a type that matches none of the ones above.
inline constexpr MessageText kTypeUnknown{3065, "Unknown"};

// The serial link: the wait window's line (then the port and ")"), the
// error after the port name and a space, and the question when a new text
// is sent while another is still going out (Yes cancels that one).
inline constexpr MessageText kTransmitting{3066, "传送... (", "Transmitting... ("};
// From here through 3091 the base texts are in Chinese or Korean and the handheld texts in
// English, so a handheld table built with handheld true carries the English.
inline constexpr MessageText kNotReady{3067, " 尚未就绪", "is not ready."};
// Both texts are English and differ only in wording; which one shows follows the handheld choice
// alone.
inline constexpr MessageText kBusyQuestion{
    3068, "Data is being transmitted.\nDo you want to cancel it and transmit the new data?",
    "Data is still being transmitted.\nDo you want to transmit new data canceling the old?"};

// The key drawing's information panel.
inline constexpr MessageText kInfoCuts{3069, "커팅 수:", "Cuts:"};
// The panel's labels end in a colon so a value can follow them.
inline constexpr MessageText kInfoDepths{3070, "깊이 수:", "Depths:"};
inline constexpr MessageText kInfoWidth{3071, "키 폭:", "Key width:"};
inline constexpr MessageText kInfoThickness{3072, "키 두께:", "Key thickness:"};
inline constexpr MessageText kInfoCutDepth{3073, "절삭 깊이:", "Cut depth:"};
inline constexpr MessageText kInfoIgnition{3074, "이그니션 핀:", "Ignition pins:"};
inline constexpr MessageText kInfoDoor{3075, "도어 핀:", "Door pins:"};
inline constexpr MessageText kInfoTrunk{3076, "트렁크 핀:", "Trunk pins:"};
inline constexpr MessageText kInfoOther{3077, "기타 핀:", "Other pins:"};

// The reference tables' viewer.
inline constexpr MessageText kTableCannotOpen{3078, " 파일을 열 수 없습니다.", " can't be opened."};
// The handheld's text differs in sense from the title's role here; which one shows follows only
// the handheld choice.
inline constexpr MessageText kTableEditTitle{3079, "편집", "Preview"};
inline constexpr MessageText kTableAskSaveEdit{3080, "변경된 내용을 저장하시겠습니까?",
                                                "Save the changes?"};
inline constexpr MessageText kTableSaveCaption{3081, "저장", "View"};
inline constexpr MessageText kTableAddTitle{3082, "새 항목 추가", "Add an item"};
inline constexpr MessageText kTableAskSaveAdd{3083, "추가된 항목을 저장하시겠습니까?",
                                               "Save the added item?"};
// Begins with a space, or on the handheld a colon, so it follows the item's name.
inline constexpr MessageText kTableAskDelete{3084, " 항목을 삭제하시겠습니까?", ": delete this item?"};
inline constexpr MessageText kTableDeleteCaption{3085, "삭제", "Delete"};

// The interchangeable-key groups.
inline constexpr MessageText kGroupsMissing{
    3086, " 파일이 없어 동일키 목록을 불러올 수 없습니다.", " can't be opened."};
// A question with no places, shown when the list was changed.
inline constexpr MessageText kGroupsAskSaveEdit{3087, "동일키 목록이 변경되었습니다. 저장하시겠습니까?",
                                                 "The list of interchangeable keys has changed. Save it?"};
inline constexpr MessageText kGroupsEditCaption{3088, "편집", "Edit"};
inline constexpr MessageText kGroupsAskSaveNew{3089, "새 동일키 목록을 저장하시겠습니까?",
                                                "Inserting New"};
inline constexpr MessageText kGroupsAddCaption{3090, "추가", "Inserting New"};
// The name a newly added group starts with.
inline constexpr MessageText kGroupsNewGroup{3091, "새 항목", "Item"};

// Window titles.
inline constexpr MessageText kImmobilizerTable{3092, "이모빌라이져 키 재료표", "Immobilizer key blanks"};
inline constexpr MessageText kInstacodeTable{3093, "키 코드 참조 국산 차종명", "Key codes by car model"};
inline constexpr MessageText kGreetingTitle{3094, "[ 키 정보파일 공지사항 ]", "[ Key data notice ]"};

// The cut flows.
inline constexpr MessageText kClampTouchQuestion{
    3095, "The endmill can touch clamp if you use current clamp set.\r\nThis can hurt the endmill and clamp\r\n\r\n"
          "Do you want to continue anyway?"};
// The caption of the box that asks kClampTouchQuestion.
inline constexpr MessageText kClampTouchCaption{3096, "Clamp Touch Warning"};
inline constexpr MessageText kCuttingCancelled{
    3097, "Cutting is cancelled.\r\nTry again after changing cutting depth or use another clamp positon."};
// The caption that goes with kCuttingCancelled.
inline constexpr MessageText kCancelledCaption{3098, "Cancelled"};
// Short labels with no places, from this line to kDecoding.
inline constexpr MessageText kCutError{3099, "Error!!!"};
inline constexpr MessageText kNose{3100, "Nose"};
inline constexpr MessageText kCutTip{3101, "Cut Tip"};
inline constexpr MessageText kAlignShoulder{3102, "Shoulder"};
inline constexpr MessageText kAlignTip{3103, "Tip"};
inline constexpr MessageText kDecoding{3104, "decoding"};

// Language switching.
inline constexpr MessageText kBuildNotCopied{3105, "%1 -> %2 not copied", "Copy Failed.\n\n%1 -> %2"};
// %1 is the path of the missing program.
inline constexpr MessageText kBuildMissing{
    3106, "The program in the chosen language is missing:\n%1\n\nThe program starts in its own language."};
// Related to 3106 in meaning but far off in number; the tables are sorted, so the gap costs
// nothing.
inline constexpr MessageText kBuildMislabelled{
    3481, "The program in the folder of the chosen language is the program of another language:\n%1\n\nThe program "
          "starts in its own language."};

// What the operator sees of the machine and the program around a job.
inline constexpr MessageText kJobSent{3131, "Sent: the machine has the whole job (%1 bytes)."};
// %1 is the missing video file.
inline constexpr MessageText kNoVideo{3132, "The video is not installed with this program:\n%1 is missing."};

// An update cut short, as the next program start finds it: the folder, and
// where the record of the update lies.
inline constexpr MessageText kJournalRefused{
    3171, "%1 holds the record of an interrupted update that names files outside it, or that cannot be read.\nIt "
          "was not acted on and is kept as %2; nothing was removed."};
// %1 is the installation folder in this message and the next; in 3173, %2 counts the old files
// still left.
inline constexpr MessageText kInstallationMixed{
    3172, "An update of %1 was cut short and cannot be put back now: its programs and key data may be partly old "
          "and partly new.\nMake sure the folder can be written and start the program again."};
inline constexpr MessageText kInstallationOldLeft{
    3173, "%1 still holds %2 old files that its last update withdrew and that cannot be deleted now.\nMake sure the "
          "folder can be written and start the program again."};

// Machine programs written for the memory card.
inline constexpr MessageText kNoRoomFor{
    3174, "There is not enough room for %1.\nThe file that was there before, if any, is kept as it was."};
// Four places: how many programs failed, of how many in all, the folder, then the reasons.
inline constexpr MessageText kProgramsNotWritten{
    3175, "%1 of %2 programs could not be written to %3:\n%4\nFiles that were there before are kept as they were."};
// %1 is the read-only folder.
inline constexpr MessageText kFolderReadOnly{3176, "%1 cannot be written (it is read-only): no program was written."};

// The machine's answer to the parameter query when it is not whole, and a
// value its save command cannot carry.
inline constexpr MessageText kReplyCutOff{
    3461, "The machine's answer broke off before its end:\n%1\n\nNothing of it is shown, and nothing of it is sent "
          "back to the machine. Please, try again."};
// %1 is the count of values found and %2 the count expected; %3 is the answer itself.
inline constexpr MessageText kReplyValueCount{
    3462, "The machine's answer holds %1 values instead of %2:\n%3\n\nNothing of it is shown, and nothing of it is "
          "sent back to the machine. Please, try again."};
// %1 is the machine's answer as received.
inline constexpr MessageText kReplyNotValues{
    3463, "The machine's answer is not a list of its values:\n%1\n\nNothing of it is shown, and nothing of it is "
          "sent back to the machine. Please, try again."};
inline constexpr MessageText kParameterZero{
    3464, "A value of 0 mm cannot be saved: a 0 in the save command asks the machine for its factory values.\n\n"
          "Enter another value, or use \"Recover to factory default\"."};

// The wait window of a decode, from the request to the machine's answer.
inline constexpr MessageText kDecodeWaiting{
    3465, "Decoding: waiting for the machine.\nThis can take up to %1 seconds."};
// %1 is a count of seconds.
inline constexpr MessageText kDecodeTimeLeft{3466, "at most %1 s left"};
// The machine setup's refusals, and the machine parameter dialog's lines.
inline constexpr MessageText kNoPortChosen{3401, "COM Port is not selected."};
inline constexpr MessageText kNoModelChosen{3402, "Product Model is not selected."};
inline constexpr MessageText kSavingChanges{3403, "Saving Changes..."};
inline constexpr MessageText kRecovering{3404, "Recovering..."};
// The blank line separates the report from the request to try again.
inline constexpr MessageText kNoMachineResponse{3405, "No response from machine.\n\nplease, try again."};

// File dialogs' filters and captions; the patterns are added in the code.
inline constexpr MessageText kCsvFiles{3406, "CSV file", "Excel CSV file"};
inline constexpr MessageText kAllFiles{3407, "All Files"};
// A folder chooser's caption, with no places.
inline constexpr MessageText kSelectFolder{3408, "Select Folder"};

// Key-data recovery's wait window.
inline constexpr MessageText kRecoveringKeyData{3409, "Recovering Key Data...wait...",
                                                "Recovering Key Profile...\nPlease, wait..."};
// %1 is the entry being recovered.
inline constexpr MessageText kRecoveringEntry{3410, "%1 is being recorved..."};

// The deployment dialogs' list columns.
inline constexpr MessageText kRemoteFolder{3411, "Remote Folder (PDA)"};
// The deployment lists' column headings, from this line to 3415, carry no places.
inline constexpr MessageText kColumnFile{3412, "File"};
inline constexpr MessageText kColumnStatus{3413, "Status"};
inline constexpr MessageText kColumnDrive{3414, "Drive"};
inline constexpr MessageText kColumnVolume{3415, "Volume"};

inline constexpr MessageText kNotSupported{3416, "Not Supported!!!"};
// A short notice with no places.
inline constexpr MessageText kNoKey{3417, "No key."};

// A text written for other programs in a code page that cannot hold it.
inline constexpr MessageText kWrittenAsUtf8{
    3418, "The code page of this program's language (%1) cannot hold %2.\r\nThe file %3 was written as UTF-8, which "
          "spreadsheets read by the mark at its start."};

// Writes the operator relies on that did not happen: what failed, and what
// the file keeps.
inline constexpr MessageText kRecordsNotSaved{
    3261, "%1 could not be saved:\r\n%2\r\nThe file keeps what it held before; the change shows here until this "
          "window closes."};
// %1 is the row as it stands.
inline constexpr MessageText kRowNotEditable{
    3262, "This row holds a quoted cell or more cells than the table has columns, which the editor cannot show as "
          "they are:\r\n%1\r\nThe row is left as it is."};
// %1 is the key's file, and %2 is the reason on its own line.
inline constexpr MessageText kKeyChoicesNotSaved{
    3263, "The cut choices kept in the key (stop, clamp) could not be written to its file %1:\r\n%2\r\nThe file "
          "keeps the choices it had before."};

// The list WithMessageTexts walks; its length sizes the merged table. A message left out of it
// never reaches a string table, so Text falls back to its base text in every build.
inline constexpr MessageText kAll[] = {
    kLinkLostAfter, kLinkStoppedAfter, kLinkLostBefore, kLinkTookNone, kLinkPartSent, kLinkNothingSent, kLengthRange,
    kMachineValue, kNoCuts, kNoCutterPath, kDecodeFailed, kDecodeNoAnswer, kDecodeNotABitting, kUnsafeKeyLabel,
    kPasswordNotHashed, kUnsafeTypedLabel, kNotAGroupsFile, kBookEndedEarly, kNotABook, kTableCannotHold, kNotATable,
    kUnsafeName, kAccessDenied, kAccessFailed, kBadName, kNotDeleted, kNotCreated, kNotSaved, kReplaceExisting,
    kReadingKeyFiles, kWizardBack, kWizardNext, kWizardFinish, kButtonCancel, kButtonOk, kSingleCut, kSpeedLow,
    kSpeedNormal, kSpeedHigh, kSpeedHighest, kShowOption, kEditPresets, kInputDetail, kSteel, kBrass, kBytesSent,
    kNextIn, kEnterNumber, kEnterInteger, kPresetsCannotBeMade, kPresetsReadOnly, kOpenFailed, kNotAvailable,
    kNoExtension, kFileName, kFileType, kTypeFlatDouble, kTypeFlatSingle, kTypeLaserInside,
    kTypeLaserSingle, kTypeLaserOutside, kTypeLaserRoute, kTypeDimple, kTypeTubular, kTypeUnknown, kTransmitting,
    kNotReady, kBusyQuestion, kInfoCuts, kInfoDepths, kInfoWidth, kInfoThickness, kInfoCutDepth, kInfoIgnition,
    kInfoDoor, kInfoTrunk, kInfoOther, kTableCannotOpen, kTableEditTitle, kTableAskSaveEdit, kTableSaveCaption,
    kTableAddTitle, kTableAskSaveAdd, kTableAskDelete, kTableDeleteCaption, kGroupsMissing, kGroupsAskSaveEdit,
    kGroupsEditCaption, kGroupsAskSaveNew, kGroupsAddCaption, kGroupsNewGroup, kImmobilizerTable, kInstacodeTable,
    kGreetingTitle, kClampTouchQuestion, kClampTouchCaption, kCuttingCancelled, kCancelledCaption, kCutError, kNose,
    kCutTip, kAlignShoulder, kAlignTip, kDecoding, kBuildNotCopied, kBuildMissing, kBuildMislabelled, kJobSent,
    kNoVideo, kCutterTooLarge, kNoCutterFits, kJournalRefused, kInstallationMixed, kInstallationOldLeft, kNoRoomFor,
    kProgramsNotWritten, kFolderReadOnly, kReplyCutOff, kReplyValueCount, kReplyNotValues, kParameterZero,
    kDecodeWaiting, kDecodeTimeLeft, kRecordsNotSaved, kRowNotEditable, kKeyChoicesNotSaved, kNoPortChosen,
    kNoModelChosen, kSavingChanges, kRecovering, kNoMachineResponse, kCsvFiles, kAllFiles, kSelectFolder,
    kRecoveringKeyData, kRecoveringEntry, kRemoteFolder, kColumnFile, kColumnStatus, kColumnDrive, kColumnVolume,
    kNotSupported, kNoKey, kWrittenAsUtf8, kDepthNumberRange,
    kImpossibleKeyNumber, kKeyFieldType, kKeyFieldBladeWidth, kKeyFieldNoDepths, kKeyFieldDepth, kKeyFieldCutWidth,
    kKeyFieldCutPosition, kKeyFieldSamePlace, kKeyFieldCutOrder, kPositionsNotEntered,
};

// A program's string table with these messages put in at their numbers.
template <size_t N>
constexpr auto WithMessageTexts(const StringEntry (&own)[N], bool handheld = false)
{
    // One slot for each own entry and each message; every slot is filled below, so no empty entry
    // remains.
    std::array<StringEntry, N + std::size(kAll)> out{};
    size_t i = 0;
    // The program's own entries come first, the messages after them, and the sort then interleaves
    // them by number.
    for (const StringEntry& e : own)
        out[i++] = e;
    for (const MessageText& m : kAll)
        out[i++] = {m.id, handheld && m.handheld ? m.handheld : m.text};
    // Orders the table by id. Own ids 100, 249 and 57344 end up as 100, 249, 3001 … 3481, then
    // 57344. std::sort is not stable, so two entries with the same id land in no set order.
    std::sort(out.begin(), out.end(), [](const StringEntry& a, const StringEntry& b) { return a.id < b.id; });
    return out;
}

// The message in the current build's language; the text above where no
// string table is installed (the libraries' own tests).
QString Text(const MessageText& message);

} // namespace vm::msg
