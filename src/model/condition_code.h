#pragma once
// The condition of a step: one character of its operation line. The names say
// what the player does with the step.

namespace quillon::model {

enum class ConditionCode : char {
  WaitWindowShown = '0',
  WaitWindowClosed = '1',
  SkipIfWindowShown = '2',
  SkipIfWindowClosed = '3',
  WaitCpuLoadBelow = '4',
  RunIfClipboardContains = '5',
  RunIfClipboardLacks = '6',
  RunIfFileExists = '7',
  RunIfFileMissing = '8',
  WaitFileCreated = '9',
  RunOnPasses = 'A',
  WaitUntilDate = 'B',
  RunOnDate = 'C',
  RunIfUserName = 'D',
  RunIfColourSame = 'E',
  RunIfColourDiffers = 'F',
  WaitColourSame = 'G',
  WaitColourChanged = 'H',
  WaitDialUpConnected = 'I',
  RunIfDialUpConnected = 'J',
  RunIfDialUpDisconnected = 'K',
  WaitFileUpdated = 'L',
  RunIfFileLarger = 'M',
  RunIfFileSmaller = 'N',
  RunIfClipboardEquals = 'O',
  RunIfClipboardDiffers = 'P',
  RunIfTextsEqual = 'Q',
  RunIfTextsDiffer = 'R',
  WaitUrlShown = 'S',
  RunIfUrlShown = 'T',
  RunIfUrlNotShown = 'U',
  WaitClipboardContains = 'V',
  RunIfVariableDefined = 'W',
  RunIfVariableUndefined = 'X',
  WaitButtonShown = 'Y',
  RunWhileButtonMissing = 'Z',
  WaitImageRecognised = '!',
  WaitImageGone = '#',
};

}  // namespace quillon::model
