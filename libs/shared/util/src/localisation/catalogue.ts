// The message catalogue: one file per top-level section under ./sections, each holding the German
// and the English copy side by side. To add a section, create sections/<Name>.ts with
// `defineSection({ de: {...}, en: {...} })` and add it to the list below (keep it alphabetical).
// A key used in code but missing here, or missing in one language, fails the type check.
import type { Section, SectionTree } from './section';
import type { Locale } from './locale';
import { Alert } from './sections/Alert';
import { AutoCompleteInput } from './sections/AutoCompleteInput';
import { BetaTag } from './sections/BetaTag';
import { botLibrary } from './sections/botLibrary';
import { ChangeProfile } from './sections/ChangeProfile';
import { ChatInfo } from './sections/ChatInfo';
import { ChatLoader } from './sections/ChatLoader';
import { ChatMessage } from './sections/ChatMessage';
import { ChatMultiSelect } from './sections/ChatMultiSelect';
import { ChatView } from './sections/ChatView';
import { Check } from './sections/Check';
import { common } from './sections/common';
import { ConfirmEmail } from './sections/ConfirmEmail';
import { ConfirmMail } from './sections/ConfirmMail';
import { date } from './sections/date';
import { DateInput } from './sections/DateInput';
import { deepLinkingModule } from './sections/deepLinkingModule';
import { DeleteAccount } from './sections/DeleteAccount';
import { DeleteAccountConfirm } from './sections/DeleteAccountConfirm';
import { deleteMessageHandler } from './sections/deleteMessageHandler';
import { DesignSystem } from './sections/DesignSystem';
import { DesktopAppUpdate } from './sections/DesktopAppUpdate';
import { Devices } from './sections/Devices';
import { DevMenu } from './sections/DevMenu';
import { DocumentInput } from './sections/DocumentInput';
import { Email } from './sections/Email';
import { Fail } from './sections/Fail';
import { FatalCrash } from './sections/FatalCrash';
import { FormInput } from './sections/FormInput';
import { InputBar } from './sections/InputBar';
import { Language } from './sections/Language';
import { Languages } from './sections/Languages';
import { Login } from './sections/Login';
import { Markdown } from './sections/Markdown';
import { MessageContextMenu } from './sections/MessageContextMenu';
import { MissingConnection } from './sections/MissingConnection';
import { NotificationCenter } from './sections/NotificationCenter';
import { Notifications } from './sections/Notifications';
import { NotificationsRenderer } from './sections/NotificationsRenderer';
import { Password } from './sections/Password';
import { PasswordlessInfo } from './sections/PasswordlessInfo';
import { PlausibilityCheck } from './sections/PlausibilityCheck';
import { Preview } from './sections/Preview';
import { PreviewPDF } from './sections/PreviewPDF';
import { Profile } from './sections/Profile';
import { QuestionsDone } from './sections/QuestionsDone';
import { requestStoreRatingModule } from './sections/requestStoreRatingModule';
import { sendMessageAction } from './sections/sendMessageAction';
import { SetEmail } from './sections/SetEmail';
import { SetPassword } from './sections/SetPassword';
import { SplashAnimation } from './sections/SplashAnimation';
import { SubmissionProgress } from './sections/SubmissionProgress';
import { UnknownAddress } from './sections/UnknownAddress';
import { WebAutologin } from './sections/WebAutologin';
import { WebSeo } from './sections/WebSeo';
import { WebSubmissionHeader } from './sections/WebSubmissionHeader';

export const sections = {
  Alert,
  AutoCompleteInput,
  BetaTag,
  botLibrary,
  ChangeProfile,
  ChatInfo,
  ChatLoader,
  ChatMessage,
  ChatMultiSelect,
  ChatView,
  Check,
  common,
  ConfirmEmail,
  ConfirmMail,
  date,
  DateInput,
  deepLinkingModule,
  DeleteAccount,
  DeleteAccountConfirm,
  deleteMessageHandler,
  DesignSystem,
  DesktopAppUpdate,
  Devices,
  DevMenu,
  DocumentInput,
  Email,
  Fail,
  FatalCrash,
  FormInput,
  InputBar,
  Language,
  Languages,
  Login,
  Markdown,
  MessageContextMenu,
  MissingConnection,
  NotificationCenter,
  Notifications,
  NotificationsRenderer,
  Password,
  PasswordlessInfo,
  PlausibilityCheck,
  Preview,
  PreviewPDF,
  Profile,
  QuestionsDone,
  requestStoreRatingModule,
  sendMessageAction,
  SetEmail,
  SetPassword,
  SplashAnimation,
  SubmissionProgress,
  UnknownAddress,
  WebAutologin,
  WebSeo,
  WebSubmissionHeader,
} satisfies Record<string, Section<SectionTree>>;

type Sections = typeof sections;
export type SectionName = keyof Sections;

/** The German copy: the reference for keys and parameter types. */
export type Catalogue = { readonly [S in SectionName]: Sections[S]['de'] };

export function catalogueSection(locale: Locale, name: SectionName): SectionTree {
  return sections[name][locale];
}
