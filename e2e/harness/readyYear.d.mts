export interface ReadyYearOptions {
  apiUrl: string;
  accessToken: string;
  /** The production year to answer; 2024 unless given. */
  taxYear?: number;
  /** The account's address, for an intro that asks for it. */
  email?: string;
}

/** Answers every task of the year over the API until it is ready for submission; answers the year's id. */
export function answerYearToReady(options: ReadyYearOptions): Promise<string>;
