// Reads the text of one form description into its tree of objects.
//
// The text is UTF-8, one item a line (a UTF-8 byte-order mark at the start, a
// CR before each line end, indentation and trailing blanks are all allowed):
//
//     # A comment: '#' as the first non-blank character of a line.
//     TfrmMain frmMain {             an object: class name, object name, '{'
//         Left = -12                 integer, decimal, within int32
//         Caption = "A \"b\"\xA4"    string; escapes \" \\ \n \t \xHH only
//         Color = clBtnFace          identifier (also true and false)
//         BorderIcons = [biHelp, x]  set of identifiers, possibly []
//         Font.Name = "MS Sans Serif"   property names may be dotted
//         TLabel Label1 {            child objects nest
//         }
//     }                              '}' alone on its line closes an object
//
// Names are identifiers [A-Za-z_][A-Za-z0-9_]* and case-sensitive. A '#'
// after a value is not a comment. String bytes are kept as written: UTF-8
// stays UTF-8 and \xHH gives that raw byte.
#pragma once

#include <string_view>

#include "FormDescription.h"

namespace wendlet {

// The one top-level object of `text`. Throws FormError naming `file_name`
// and the line for any fault: a malformed line or value, an unterminated
// string or set, an integer outside int32, a property given twice in one
// object, an object name used twice anywhere in the file, a stray or
// missing '}', anything after the top-level object, or no object at all.
FormObject parse_form(std::string_view text, std::string_view file_name);

}  // namespace wendlet
