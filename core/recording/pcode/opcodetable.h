#pragma once

#include "core/zmarviloxglobal.h"

#include <QtGlobal>

/// One instruction of the analyser's P-code interpreter.
///
/// In byte code an instruction is its operand byte (0 if it has none), its opcode and its little-endian operand words.
struct op_code
{
    /// The opcodes that need a treatment of their own.
    enum Code : quint8 {
        Call = 0x04,
        LoadConstant = 0x11, ///< The operand byte is a signed decimal exponent, the word the mantissa.
        LoadSetting = 0x14,  ///< The operand byte is the id of a device variable.
        StoreSetting = 0x15, ///< The operand byte is the id of a device variable.
        Setup = 0x16,        ///< Bit k of the first word: a value for the variable (operand byte + k) follows.
        Bad = 0xFF,          ///< Stands for every unknown opcode.
    };

    enum JumpKind : int {
        RelativeJump = -1, ///< The operand byte is a signed distance in words from the next instruction.
        NoJump = 0,
        AbsoluteJump = 1, ///< The operand word is the target's address in words.
    };

    static constexpr int WordSize = 2;

    /// The number of variables that the mask of a SETUP can address.
    static constexpr int SetupRange = 16;

    quint8 opcode;
    const char *mnemonic;
    const char *description;
    int byteOperands;  ///< 0 or 1.
    int wordOperands;  ///< Not positive if there are none.
    int stringOperand; ///< Which of the word operands is a string, or -1.
    JumpKind jumpKind;
};

inline constexpr int OpCodeCount = 51;

/// The instruction set. The last row is op_code::Bad, which asks for more operands than any program can hold.
extern ZMARVILOX_EXPORT const op_code OpCodeTable[OpCodeCount];
