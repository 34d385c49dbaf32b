import { texts } from '../pipeline/texts';

/** Checked only for a bound above 0. */
export function minLength(min: number) {
  return (value: string): string | undefined =>
    min > 0 && value.length < min ? texts().pleaseProvideAtLeastXChars({ min }) : undefined;
}

export function maxLength(max: number) {
  return (value: string): string | undefined =>
    max > 0 && value.length > max ? texts().pleaseDoNotProvideMoreThanXChars({ max }) : undefined;
}
