// Which texts an upload failure of a wage tax statement shows, by the code the back end answers.
import type { PayslipResponse } from '@quorvanta/api';

type ErrorKind =
  | 'UnsupportedDocumentType'
  | 'NoPayslip'
  | 'Filesize'
  | 'TryLater'
  | 'MultiplePages'
  | 'WithFile'
  | 'ImageBlurry'
  | 'General';

export const UNSUPPORTED_DOCUMENT_TYPE = 'Unsupported document type';

const byCode: Record<number, ErrorKind> = {
  413: 'Filesize',
  410: 'TryLater',
  470: 'TryLater',
  450: 'MultiplePages',
  460: 'WithFile',
  452: 'WithFile',
  405: 'WithFile',
  416: 'WithFile',
  415: 'WithFile',
  430: 'ImageBlurry',
};

/** The catalogue keys (group `PayslipInput`) of a failure; without error information the general ones. */
export function payslipErrorTexts(error: PayslipResponse['error'] | undefined) {
  const code = Number(error?.code);
  let kind: ErrorKind = byCode[code] ?? 'General';
  if (code === 422) kind = error?.message === UNSUPPORTED_DOCUMENT_TYPE ? 'UnsupportedDocumentType' : 'NoPayslip';
  return { headline: `error${kind}Headline`, description: `error${kind}Description` } as const;
}
