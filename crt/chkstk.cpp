// __chkstk: the compiler calls it before a function takes more than a page of stack, with the
// size in rax, to touch each page in turn so that the guard page moves down before the stack
// pointer does. It lives in Microsoft's compiler runtime; kernel32 and ucrtbase lack it.
asm(R"(
  .text
  .globl __chkstk
  .def __chkstk; .scl 2; .type 32; .endef
__chkstk:
  pushq %rcx
  pushq %rax
  leaq 24(%rsp), %rcx
1:
  cmpq $0x1000, %rax
  jb 2f
  subq $0x1000, %rcx
  testq %rcx, (%rcx)
  subq $0x1000, %rax
  jmp 1b
2:
  subq %rax, %rcx
  testq %rcx, (%rcx)
  popq %rax
  popq %rcx
  retq
)");
